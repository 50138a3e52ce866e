// What the window shows: copies of the document's bands, scrolled, with the page's background
// beyond the document.
#include <gtest/gtest.h>

#include <string>

#include "layout/paint/back_buffer.h"
#include "layout/tree/element.h"
#include "layout/tree/element_drawing.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/user/keyboard.h"
#include "platform/user/window_dc.h"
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

namespace {

// Pixels darker than mid-grey in the client rectangle.
int DarkPixels(EditingWindow& w, const RECT& r) {
  CClientDC dc(&w.view);
  int dark = 0;
  for (LONG y = r.top; y < r.bottom; ++y)
    for (LONG x = r.left; x < r.right; ++x) {
      COLORREF c = dc.GetPixel(x, y);
      dark += (GetRValue(c) + GetGValue(c) + GetBValue(c)) < 3 * 128;
    }
  return dark;
}

}  // namespace

TEST(EditingWindowPaint, TheCaretIsDrawnOverTheBandsAndBlinksOnTheTimer) {
  EditingWindow w(400, 300, "<p>abc</p>");
  DOCUMENT& d = w.view.document;
  ASSERT_TRUE(d.caretVisible);
  w.view.SetFocus();
  w.Key(Qt::Key_End);  // clear of the glyphs
  const POINT caret{d.caretPoint.x - d.scrollPos.x, d.caretPoint.y - d.scrollPos.y};
  const RECT strip{caret.x, caret.y - d.caretHeight + 1, caret.x + 2, caret.y};
  EXPECT_EQ(DarkPixels(w, strip), 2 * (d.caretHeight - 1));
  // Every fifth tick of the 100 ms timer turns the caret over: 500 ms off, 500 ms on.
  for (int i = 0; i < 4; ++i) w.Send(WM_TIMER, w.view.timerId);
  EXPECT_EQ(DarkPixels(w, strip), 2 * (d.caretHeight - 1));
  w.Send(WM_TIMER, w.view.timerId);
  EXPECT_EQ(DarkPixels(w, strip), 0);
  for (int i = 0; i < 5; ++i) w.Send(WM_TIMER, w.view.timerId);
  EXPECT_EQ(DarkPixels(w, strip), 2 * (d.caretHeight - 1));
  // A repaint of the window keeps the caret over the copied bands.
  w.view.Invalidate(FALSE);
  w.view.UpdateWindow();
  EXPECT_EQ(DarkPixels(w, strip), 2 * (d.caretHeight - 1));
}

TEST(EditingWindowPaint, LosingTheFocusHidesTheCaretAndKeepsTheSelection) {
  EditingWindow w(400, 300, "<p>abc def</p>");
  DOCUMENT& d = w.view.document;
  w.view.SetFocus();
  w.Key(Qt::Key_End);  // clear of the glyphs
  const POINT caret{d.caretPoint.x, d.caretPoint.y};
  const RECT strip{caret.x, caret.y - d.caretHeight + 1, caret.x + 2, caret.y};
  w.Send(WM_KILLFOCUS);
  EXPECT_FALSE(d.caretVisible);
  EXPECT_EQ(DarkPixels(w, strip), 0);
  for (int i = 0; i < 10; ++i) w.Send(WM_TIMER, w.view.timerId);
  EXPECT_EQ(DarkPixels(w, strip), 0);  // no blinking without the focus
  w.Send(WM_SETFOCUS);
  EXPECT_TRUE(d.caretVisible);
  EXPECT_EQ(DarkPixels(w, strip), 2 * (d.caretHeight - 1));
  // With a selection the focus goes and comes back without the selection changing.
  BYTE state[256];
  GetKeyboardState(state);
  state[VK_CONTROL] = 0x80;
  SetKeyboardState(state);
  w.Send(WM_CHAR, 1, 1);
  state[VK_CONTROL] = 0;
  SetKeyboardState(state);
  ASSERT_TRUE(d.selectionActive);
  w.Send(WM_KILLFOCUS);
  EXPECT_TRUE(d.selectionActive);
  EXPECT_EQ(w.control.focusStates.back(), FALSE);
  w.Send(WM_SETFOCUS);
  EXPECT_TRUE(d.selectionActive);
  EXPECT_EQ(w.control.focusStates.back(), TRUE);
}

TEST(EditingWindowPaint, ATypedCharacterReachesTheWindowsPixels) {
  EditingWindow w(400, 300, "<p>ab</p>");
  Element* run = w.view.document.root->firstChild->firstChild;
  RECT line = run->box;
  run->ToAbsoluteRect(line);
  line.right += 40;
  InflateRect(&line, 0, -1);
  w.view.document.caretOn = FALSE;  // the caret's own pixels aside
  w.view.DrawCaret();
  w.Key(Qt::Key_End);
  w.view.document.caretVisible = FALSE;
  const int before = DarkPixels(w, line);
  w.Type("W");
  w.view.document.caretVisible = FALSE;
  w.view.Invalidate(FALSE);
  w.view.UpdateWindow();
  EXPECT_GT(DarkPixels(w, line), before);
}
