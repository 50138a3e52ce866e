#pragma once
// Drawing fixtures shared by the tests: a memory context on a bitmap of a known colour, and the
// fixed-metric font source for the length of a test.
#include <memory>
#include <string>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/fixed_font_source.h"
#include "platform/gdi/font_source.h"

struct Canvas {
  CDC dc;
  CBitmap bitmap;

  Canvas(int width, int height, COLORREF fill = 0xFFFFFF) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, fill);
  }

  // One character a pixel: '#' for the colour, '.' for anything else; rows joined by '|'.
  std::string Row(int y, int x0, int x1, COLORREF colour) const {
    std::string out;
    for (int x = x0; x < x1; ++x) out += dc.GetPixel(x, y) == colour ? '#' : '.';
    return out;
  }
  std::string Column(int x, int y0, int y1, COLORREF colour) const {
    std::string out;
    for (int y = y0; y < y1; ++y) out += dc.GetPixel(x, y) == colour ? '#' : '.';
    return out;
  }
  int Count(COLORREF colour) const {
    int n = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x) n += dc.GetPixel(x, y) == colour;
    return n;
  }
};

// The metrics of the fixed test fonts (ascent 12, descent 4, 8 wide on average), for font
// sources of a test's own that measure texts their way.
inline TEXTMETRIC TestFontMetrics() {
  TEXTMETRIC m;
  m.tmHeight = 16;
  m.tmAscent = 12;
  m.tmDescent = 4;
  m.tmAveCharWidth = 8;
  return m;
}

// Every glyph 8 wide, ascent 12, descent 4 while it lives.
struct FixedFonts {
  explicit FixedFonts(int advance = 8, int ascent = 12, int descent = 4) {
    SetFontSource(std::make_shared<FixedFontSource>(advance, ascent, descent));
  }
  ~FixedFonts() { ResetFontSource(); }
};
