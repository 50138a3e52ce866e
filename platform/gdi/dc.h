#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/gdi/font.h"
#include "platform/gdi/geometry.h"
#include "platform/windows_types.h"

class CBitmap;
class CBrush;
class CPen;
class CRgn;

// A device context: the pixels it draws into (a bitmap selected into a memory context, or a
// window's surface), the selected pen, brush and font, the text and background colours and
// modes, the clipping region and the current position.
//
// SelectObject answers the object selected before, or null when that was the context's default;
// selecting null restores the default (black one-pixel pen, white brush, the default font). The
// context keeps the values of what is selected, so deleting a selected object is harmless.
class CDC {
 public:
  CDC();
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // A memory context with a 1 x 1 bitmap selected; takes the resolution of the given context
  // (the screen's when null).
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();
  bool IsValid() const;

  CBitmap* SelectObject(CBitmap* bitmap);  // memory contexts only
  CFont* SelectObject(CFont* font);
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  int SelectObject(CRgn* region) { return SelectClipRgn(region); }
  // WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN, BLACK_PEN or NULL_PEN.
  BOOL SelectStockObject(int index);
  // The request of the selected font.
  LOGFONT GetCurrentFont() const;

  // The saved states form a stack; RestoreDC(-1) restores the last one.
  int SaveDC();
  BOOL RestoreDC(int saved);

  COLORREF SetTextColor(COLORREF colour);
  COLORREF GetTextColor() const;
  COLORREF SetBkColor(COLORREF colour);
  COLORREF GetBkColor() const;
  int SetBkMode(int mode);
  int GetBkMode() const;
  UINT SetTextAlign(UINT align);
  UINT GetTextAlign() const;

  int GetDeviceCaps(int index) const;
  // The logical resolution the context reports (the screen's by default).
  void SetPixelsPerInch(int x, int y);

  // Clipping, in device pixels; the results are the region kinds of CRgn::CombineRgn.
  int SelectClipRgn(CRgn* region);
  int IntersectClipRect(int left, int top, int right, int bottom);
  int IntersectClipRect(const RECT* rect);
  int ExcludeClipRect(int left, int top, int right, int bottom);
  int GetClipBox(RECT* rect) const;

  COLORREF GetPixel(int x, int y) const;  // CLR_INVALID outside the pixels or the clip
  COLORREF SetPixel(int x, int y, COLORREF colour);

  void FillRect(const RECT* rect, CBrush* brush);
  void FillSolidRect(const RECT* rect, COLORREF colour);
  void FillSolidRect(int x, int y, int width, int height, COLORREF colour);
  void FrameRect(const RECT* rect, CBrush* brush);  // one pixel inside the rectangle
  void InvertRect(const RECT* rect);
  BOOL FillRgn(CRgn* region, CBrush* brush);
  // A frame width pixels wide and height pixels high inside the region's edges.
  BOOL FrameRgn(CRgn* region, CBrush* brush, int width, int height);
  BOOL InvertRgn(CRgn* region);
  // Raster operations with the selected brush only (PATCOPY, PATINVERT, DSTINVERT, BLACKNESS,
  // WHITENESS).
  BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
  // Copies pixels of the source context (this one too) combined by the raster operation.
  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
              DWORD rop);

  // Lines exclude their end point. The current position moves to it.
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
  CPoint GetCurrentPosition() const;
  BOOL Polyline(const POINT* points, int count);
  // Filled with the brush (alternate filling) and outlined with the pen.
  BOOL Polygon(const POINT* points, int count);
  BOOL Rectangle(int left, int top, int right, int bottom);
  BOOL Rectangle(const RECT* rect);
  BOOL Ellipse(int left, int top, int right, int bottom);
  BOOL Ellipse(const RECT* rect);
  // A line from the current position to the start of the arc, then the arc (degrees,
  // counter-clockwise from the positive x axis); the position ends at the arc's end.
  BOOL AngleArc(int x, int y, DWORD radius, float startAngle, float sweepAngle);

  // Text is UTF-8; (x, y) is the top-left of the text's cell.
  BOOL TextOut(int x, int y, std::string_view text);
  CSize GetTextExtent(std::string_view text) const;
  // The text's advance with the selected font in 64ths of a pixel, not rounded (FontSource).
  std::int64_t GetTextAdvance(std::string_view text) const;
  BOOL GetTextExtentPoint32(std::string_view text, SIZE* size) const;
  BOOL GetTextMetrics(TEXTMETRIC* metrics) const;
  // Lines broken at line feeds (unless DT_SINGLELINE) and, with DT_WORDBREAK, between words that
  // pass the rectangle's width. Answers the height of the text; with DT_CALCRECT nothing is drawn
  // and the rectangle is set to the text's bounds.
  int DrawText(std::string_view text, RECT* rect, UINT format);

  // The opaque handle the layer's own calls reach the context's pixels through.
  struct Impl;
  Impl* GetHandle() const { return impl_.get(); }

 private:
  std::unique_ptr<Impl> impl_;
};

class WindowSurface;

// A context drawing into a window's surface; the window is told which part changed when the
// context goes away.
class CWindowDC : public CDC {
 public:
  explicit CWindowDC(WindowSurface* surface);
  ~CWindowDC() override;
};
