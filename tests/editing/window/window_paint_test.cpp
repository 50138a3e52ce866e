// What the window shows: copies of the document's bands, scrolled, with the page's background
// beyond the document.
#include <gtest/gtest.h>

#include <string>

#include "layout/paint/back_buffer.h"
#include "layout/tree/element.h"
#include "layout/tree/element_drawing.h"
#include "tests/support/editing_window.h"

namespace {

constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kPageWhite = 0xFFFFFF;

// Blocks of 200 pixels, red and blue in turn, from the body's top margin of 15 pixels.
std::string Stripes(int count) {
  std::string body;
  for (int i = 0; i < count; ++i)
    body += std::string("<div style='height:200px;background-color:") +
            (i % 2 ? "#0000ff" : "#ff0000") + "'></div>";
  return body;
}

}  // namespace

TEST(EditingWindowPaint, ShowsTheDocumentFromItsBandsAndFollowsTheScroll) {
  EditingWindow w(400, 300, Stripes(30).c_str());
  EXPECT_EQ(w.Pixel(100, 20), kRed);   // document row 20
  EXPECT_EQ(w.Pixel(100, 220), kBlue);  // row 220
  w.Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 3));  // 180 pixels down
  EXPECT_EQ(w.Pixel(100, 20), kRed);    // row 200
  EXPECT_EQ(w.Pixel(100, 40), kBlue);   // row 220
  // Far down the document only the bands the view shows are held.
  w.Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 70));  // row 4200
  EXPECT_EQ(w.Pixel(100, 10), (4210 - 15) / 200 % 2 ? kBlue : kRed);
  const BackBuffer& buffer = *w.view.document.root->drawing->backBuffer;
  EXPECT_LE(buffer.BandsHeld(), buffer.BandsKept());
  EXPECT_TRUE(buffer.IsPainted(4210));
}

TEST(EditingWindowPaint, TheViewBeyondTheDocumentTakesThePagesBackground) {
  EditingWindow w(400, 300, "<div style='height:40px;background-color:#ff0000'></div>");
  w.Send(WM_PAINT);
  EXPECT_EQ(w.Pixel(100, 30), kRed);
  EXPECT_EQ(w.Pixel(100, 250), kPageWhite);
  // What was shown before is painted over.
  w.Load("<div style='height:280px;background-color:#0000ff'></div>");
  EXPECT_EQ(w.Pixel(100, 250), kBlue);
  w.Load("<p>short</p>");
  EXPECT_EQ(w.Pixel(100, 250), kPageWhite);
}
