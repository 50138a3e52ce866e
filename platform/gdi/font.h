#pragma once
#include <cstdint>

#include "platform/windows_types.h"

constexpr int LF_FACESIZE = 32;

// A font request. A negative height asks for that character height in pixels, a positive one for
// that cell height (ascent plus descent), 0 for the default size. The face name is UTF-8.
struct LOGFONT {
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = 0;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};
  // Set when a light weight (below FW_NORMAL) is what the author chose. Without it such a weight
  // means no particular weight and draws the regular face: the requests were written for fonts
  // that had no light face (a dialog's Arial of weight 100 was drawn regular).
  BOOL lfWeightChosen = FALSE;
};

bool operator==(const LOGFONT& a, const LOGFONT& b);

// Text advances are measured in 64ths of a pixel and rounded to pixels once, from a whole sum:
// the advances of a text's pieces add up to the text's, where widths in pixels would not.
constexpr int kAdvanceUnits = 64;
constexpr LONG AdvanceToPixels(std::int64_t advance) {
  return static_cast<LONG>((advance + kAdvanceUnits / 2) >> 6);
}

// What a font measures: heights in pixels, the height being ascent plus descent.
struct TEXTMETRIC {
  LONG tmHeight = 0;
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
  LONG tmWeight = 0;
  BYTE tmItalic = 0;
  BYTE tmUnderlined = 0;
  BYTE tmStruckOut = 0;
  BYTE tmCharSet = 0;
};

// A font object: the request it was created from. Selecting it into a device context makes the
// context measure and draw with it.
class CFont {
 public:
  CFont() = default;
  CFont(const CFont&) = delete;
  CFont& operator=(const CFont&) = delete;

  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                  BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                  BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR faceName);
  BOOL CreateFontIndirect(const LOGFONT* request);
  // The point size is in tenths of a point, converted with 96 pixels per inch.
  BOOL CreatePointFont(int pointSize, LPCSTR faceName);
  int GetLogFont(LOGFONT* request) const;
  BOOL DeleteObject();
  bool IsValid() const { return valid_; }
  const LOGFONT& Request() const { return request_; }

 private:
  LOGFONT request_;
  bool valid_ = false;
};

// The font a device context uses before any is selected: the default face at 16 pixels.
LOGFONT DefaultLogFont();
