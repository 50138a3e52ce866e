/*
 * Measures and draws text through a device context and checks the sizes and pixels that come back.
 * Tests that declare a FixedFonts measure every character as 8 wide and 16 high, so their expected
 * numbers can be worked out by hand. The tests of the installed font call ResetFontSource first
 * and mostly compare results with one another, since real glyph widths depend on the font. Drawing
 * tests read the canvas back as single pixels or as strings from Row and Column, where '#' marks a
 * pixel of the given colour and '.' any other.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/font_source.h"
#include "platform/gdi/gdi_constants.h"
#include "tests/support/gdi_canvas.h"

namespace {

// Right and bottom are exclusive, so an empty rectangle gives false. The scan stops at the first
// pixel that differs.
bool AnyPixelNot(const Canvas& c, const RECT& r, COLORREF colour) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (c.dc.GetPixel(x, y) != colour) return true;
  return false;
}

}  // namespace

TEST(GdiText, FixedSourceMeasuresEveryCharacterAlike) {
  FixedFonts fixed;
  Canvas c(10, 10);
  CFont big;
  big.CreateFont(-40, 0, 0, 0, FW_BOLD, 1, 1, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  // No font at all and a bold font of 40 pixels must measure the same, as the fixed source takes
  // no size from the font. The cast gives both list entries one type.
  for (CFont* font : {static_cast<CFont*>(nullptr), &big}) {
    c.dc.SelectObject(font);
    EXPECT_EQ(c.dc.GetTextExtent("hello"), CSize(40, 16));
    EXPECT_EQ(c.dc.GetTextExtent("iW"), CSize(16, 16));
    // One character is one UTF-8 sequence: a, e-acute, euro sign, an emoji, a stray byte.
    EXPECT_EQ(c.dc.GetTextExtent("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFF").cx, 40);
    EXPECT_EQ(c.dc.GetTextExtent("").cx, 0);
  }
  // The big font is still selected after the loop, so the weight is the one it asked for, while
  // height and ascent stay those of the fixed source.
  TEXTMETRIC tm;
  ASSERT_TRUE(c.dc.GetTextMetrics(&tm));
  EXPECT_EQ(tm.tmHeight, 16);
  EXPECT_EQ(tm.tmAscent, 12);
  EXPECT_EQ(tm.tmDescent, 4);
  EXPECT_EQ(tm.tmAveCharWidth, 8);
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
}

TEST(GdiText, QtSourceMeasuresTheInstalledFont) {
  ResetFontSource();
  Canvas c(10, 10);
  CFont font;
  font.CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
  c.dc.SelectObject(&font);
  TEXTMETRIC tm;
  c.dc.GetTextMetrics(&tm);
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  // A negative height asks for the character height without internal leading, so the whole cell is
  // at least as high as the 20 asked for.
  EXPECT_GE(tm.tmHeight, 20);
  EXPECT_GT(c.dc.GetTextExtent("WWWW").cx, c.dc.GetTextExtent("iiii").cx);
  EXPECT_EQ(c.dc.GetTextExtent("ab").cy, tm.tmHeight);
  // A cell height asks for ascent plus descent.
  CFont cell;
  cell.CreateFont(30, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
  c.dc.SelectObject(&cell);
  c.dc.GetTextMetrics(&tm);
  EXPECT_NEAR(tm.tmHeight, 30, 2);
}

// Qt's own sums overflow past 2^25 pixels: 4 MB of words on one line measured 0 wide and a
// paragraph of one long text laid out as one short line.
TEST(GdiText, QtSourceMeasuresTextsOfMegabytes) {
  ResetFontSource();
  Canvas c(10, 10);
  CFont font;
  font.CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
  c.dc.SelectObject(&font);
  // One word takes 11 bytes. The text grows by whole words, so the division below is exact: 5 MB
  // give 476626 words.
  const std::string word = "word \xC3\xA9t\xC3\xA9 ";
  std::string text;
  while (text.size() < 5 * 1024 * 1024) text += word;
  const long long words = static_cast<long long>(text.size() / word.size());
  // The width of one word is already rounded to whole pixels, and multiplying repeats that error
  // for every word. The comparison below therefore allows one percent.
  const long long expected = words * c.dc.GetTextExtent(word).cx;
  const long long measured = c.dc.GetTextExtent(text).cx;
  EXPECT_GT(measured, 1LL << 25);
  EXPECT_NEAR(static_cast<double>(measured), static_cast<double>(expected), expected * 0.01);
}

TEST(GdiText, TextOutFillsItsCellOnlyWithAnOpaqueBackground) {
  FixedFonts fixed;
  CFont font;
  font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
  Canvas c(80, 30);
  c.dc.SelectObject(&font);
  c.dc.SetTextColor(RGB(255, 0, 0));
  c.dc.SetBkColor(0);
  c.dc.TextOut(10, 5, "AB");
  // Two characters from (10, 5) cover x 10 to 25 and y 5 to 20. The row is read from x 8 up to 28,
  // which shows two pixels outside the cell on both sides of its 16. Rows 5 and 20 are the first
  // and last of the cell, and the red glyphs do not reach them.
  EXPECT_EQ(c.Row(5, 8, 28, 0), "..################..");
  EXPECT_EQ(c.Row(20, 8, 28, 0), "..################..");
  EXPECT_NE(c.dc.GetPixel(10, 4), 0u);
  EXPECT_NE(c.dc.GetPixel(10, 21), 0u);
  EXPECT_TRUE(AnyPixelNot(c, RECT{10, 5, 26, 21}, 0));  // the glyphs

  Canvas t(80, 30);
  t.dc.SelectObject(&font);
  t.dc.SetBkMode(TRANSPARENT);
  t.dc.SetTextColor(0);
  t.dc.TextOut(10, 5, "AB");
  // The corner of the cell keeps the white of the canvas, because a transparent background paints
  // nothing but the glyphs.
  EXPECT_EQ(t.dc.GetPixel(10, 5), 0xFFFFFFu);
  EXPECT_TRUE(AnyPixelNot(t, RECT{10, 5, 26, 21}, 0xFFFFFF));
  EXPECT_FALSE(AnyPixelNot(t, RECT{27, 0, 80, 30}, 0xFFFFFF));  // nothing beyond the cell
}

TEST(GdiText, DrawTextMeasuresWrappedLines) {
  FixedFonts fixed;
  Canvas c(10, 10);
  // DT_CALCRECT writes the measured size back into the rectangle. With DT_WORDBREAK the right edge
  // stays at the given width unless one word is wider: ten letters need 80, not 20. Without it the
  // edge shrinks to the longest line, so "a" over "bb" gives 16. At width 47 "aaa bb" needs 48 and
  // breaks, which makes three lines of 16.
  struct Case {
    const char* text;
    int width;
    UINT format;
    int right, bottom;
  } cases[] = {
      {"aaa bb cccc", 50, DT_WORDBREAK, 50, 32},      // "aaa bb" fits 48 of 50
      {"aaa bb cccc", 47, DT_WORDBREAK, 47, 48},      // three lines
      {"abcdefghij", 20, DT_WORDBREAK, 80, 16},       // a longer word widens the rectangle
      {"a\nbb", 100, 0, 16, 32},                      // line feeds break
      {"a\r\nbb", 100, DT_SINGLELINE, 32, 16},        // not on a single line
      {"&File", 100, DT_SINGLELINE, 32, 16},          // the mnemonic prefix is not drawn
      {"&File", 100, DT_SINGLELINE | DT_NOPREFIX, 40, 16},
      {"a&&b", 100, 0, 24, 16},
      {"", 100, DT_WORDBREAK, 100, 16},
  };
  for (const Case& k : cases) {
    // The rectangle starts at 0 with no height, so the bottom edge and the returned height must
    // come out equal.
    RECT r{0, 0, k.width, 0};
    int height = c.dc.DrawText(k.text, &r, k.format | DT_CALCRECT);
    EXPECT_EQ(height, k.bottom) << k.text << " " << k.width;
    EXPECT_EQ(r.right, k.right) << k.text << " " << k.width;
    EXPECT_EQ(r.bottom, k.bottom) << k.text << " " << k.width;
  }
}

TEST(GdiText, DrawTextCentresAndClipsToItsRectangle) {
  FixedFonts fixed;
  Canvas c(100, 40);
  c.dc.SetBkColor(0);
  RECT box{0, 0, 100, 40};
  EXPECT_EQ(c.dc.DrawText("abcd", &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE), 16);
  // Four characters are 32 by 16, so in a box of 100 by 40 the cell starts at x (100 - 32) / 2 =
  // 34 and y (40 - 16) / 2 = 12. Row and column are read from two pixels before it.
  EXPECT_EQ(c.Row(12, 32, 68, 0), "..################################..");
  EXPECT_EQ(c.Column(34, 10, 30, 0), "..################..");

  Canvas clipped(100, 40);
  clipped.dc.SetBkColor(0);
  RECT narrow{0, 0, 20, 40};
  clipped.dc.DrawText("abcd", &narrow, DT_SINGLELINE);
  // The text needs 32 pixels but the rectangle ends at 20, so the background stops there too. With
  // DT_NOCLIP the same call fills all 32.
  EXPECT_EQ(clipped.Row(0, 0, 24, 0), "####################....");
  clipped.dc.DrawText("abcd", &narrow, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_EQ(clipped.Row(0, 0, 34, 0), "################################..");
  EXPECT_EQ(clipped.dc.DrawText("x", nullptr, 0), 0);
}
