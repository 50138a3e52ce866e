/*
 * Builds, compares and releases font requests; no font is loaded here. The creating calls with
 * separate arguments fill a local LOGFONT and hand it to CreateFontIndirect, the one place that
 * stores a request and marks the object valid. Deleting returns the object to its initial state,
 * after which it can be created again.
 */
#include "platform/gdi/font.h"

#include <cstring>

#include "platform/gdi/geometry.h"

// The face names compare byte by byte, case included, and only up to the terminator, so leftover
// bytes after it do not make two requests differ.
bool operator==(const LOGFONT& a, const LOGFONT& b) {
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
         a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight &&
         a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline &&
         a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
         a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
         a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
         std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0 &&
         a.lfWeightChosen == b.lfWeightChosen;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                       BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                       BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                       LPCSTR faceName) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeOut;
  lf.lfCharSet = charSet;
  lf.lfOutPrecision = outPrecision;
  lf.lfClipPrecision = clipPrecision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitchAndFamily;
  // Copies at most 31 bytes; the zeroed array supplies the terminator. A null name leaves the face
  // name empty.
  if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

BOOL CFont::CreateFontIndirect(const LOGFONT* request) {
  if (!request) return FALSE;
  request_ = *request;
  // A caller's struct may fill all 32 bytes of the name, so the stored copy is always terminated.
  request_.lfFaceName[LF_FACESIZE - 1] = '\0';
  valid_ = true;
  return TRUE;
}

BOOL CFont::CreatePointFont(int pointSize, LPCSTR faceName) {
  LOGFONT lf;
  // Tenths of a point become pixels at 96 per inch, 720 tenths to the inch: 120 gives 16, stored
  // as -16 to ask for character height rather than cell height.
  lf.lfHeight = -MulDiv(pointSize, 96, 720);
  lf.lfWeight = 400;
  lf.lfCharSet = 1;
  if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* request) const {
  // On failure the caller's struct is left untouched.
  if (!valid_ || !request) return 0;
  *request = request_;
  return static_cast<int>(sizeof(LOGFONT));
}

BOOL CFont::DeleteObject() {
  if (!valid_) return FALSE;
  valid_ = false;
  request_ = LOGFONT();
  return TRUE;
}

LOGFONT DefaultLogFont() {
  LOGFONT lf;
  lf.lfHeight = -16;
  lf.lfWeight = 400;
  lf.lfCharSet = 1;
  return lf;
}
