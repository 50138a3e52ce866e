/*
 * Checks painting and scroll bars by the pixels and messages they produce. A child window copies a
 * back buffer to its client area in OnPaint and notes each update rectangle. Tests change the
 * buffer, invalidate some area, call UpdateWindow and read pixels back, either through a client
 * context or from a grab of the Qt widget. The buffer alone changes nothing on screen, so an old
 * pixel shows that its place was not repainted. The scroll bar tests compare the window's scroll
 * state with its client size and with the QScrollBar behind it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_dc.h"
#include "tests/support/window_input.h"

namespace {

// COLORREF keeps red in the low byte, so this is 0x0000FF, while Qt's QRgb writes the same red as
// 0xFF0000. Both forms appear in the checks below.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Paints a red back buffer through BitBlt, the way the editing window shows its document.
struct BackBufferWnd : LoggingWnd {
  CDC memory;
  CBitmap buffer;
  // The rcPaint of each paint, so its size is also the number of paints.
  std::vector<RECT> painted;
  // The buffer starts white and is larger than the child, so a copy covers the client area
  // whatever part is invalid.
  BackBufferWnd() {
    memory.CreateCompatibleDC(nullptr);
    buffer.CreateCompatibleBitmap(&memory, 400, 300);
    memory.SelectObject(&buffer);
    memory.FillSolidRect(0, 0, 400, 300, 0xFFFFFF);
  }
  // The copy always asks for the full 400 by 300. Clipping in the paint context keeps it to the
  // invalid region, which is what the pixel checks rely on.
  void OnPaint() override {
    CPaintDC dc(this);
    painted.push_back(dc.m_ps.rcPaint);
    dc.BitBlt(0, 0, 400, 300, &memory, 0, 0, SRCCOPY);
  }
};

struct Frame {
  LoggingWnd top;
  BackBufferWnd child;
  // Nothing is cleared or painted here, so the first paint is still due when a test begins.
  explicit Frame(DWORD childStyle = 0) {
    top.CreateEx(0, nullptr, "frame", WS_OVERLAPPED | WS_VISIBLE, CRect(100, 100, 500, 400),
                 nullptr, 0);
    child.CreateEx(0, nullptr, "child", WS_CHILD | WS_VISIBLE | childStyle, CRect(0, 0, 200, 150),
                   &top, 2008);
  }
};

// Renders the widget as Qt would show it. The mask drops the alpha byte, so opaque red 0xFFFF0000
// becomes 0xFF0000.
QRgb ShownPixel(HWND window, int x, int y) {
  QImage shown = WidgetOf(window)->grab().toImage();
  return shown.pixel(x, y) & 0xFFFFFF;
}

}  // namespace

TEST(WindowPaint, InvalidThenUpdateWindowPaintsOnceAndThePixelsReachTheScreen) {
  Frame f;
  f.child.UpdateWindow();  // the first paint of the new window
  EXPECT_EQ(f.child.painted.size(), 1u);
  f.child.painted.clear();
  // Changes only the memory bitmap. The window stays white until an invalid part is copied again.
  f.child.memory.FillSolidRect(0, 0, 400, 300, kRed);
  RECT part{10, 10, 30, 20};
  f.child.InvalidateRect(&part, FALSE);
  f.child.UpdateWindow();
  ASSERT_EQ(f.child.painted.size(), 1u);
  EXPECT_EQ(f.child.painted[0].left, 10);
  EXPECT_EQ(f.child.painted[0].bottom, 20);
  f.child.UpdateWindow();  // nothing invalid: no second paint
  EXPECT_EQ(f.child.painted.size(), 1u);
  // Only the invalid part was drawn: the rest is still the untouched white.
  CClientDC dc(&f.child);
  EXPECT_EQ(dc.GetPixel(15, 15), kRed);
  EXPECT_EQ(dc.GetPixel(50, 50), 0xFFFFFFu);
  EXPECT_EQ(ShownPixel(f.child.m_hWnd, 15, 15), 0xFF0000u);
}

TEST(WindowPaint, PaintingReachesTheInvalidRegionNotItsBounds) {
  Frame f;
  f.child.UpdateWindow();
  f.child.painted.clear();
  f.child.memory.FillSolidRect(0, 0, 400, 300, kRed);
  // Their common bounds are (10, 10) to (120, 100), most of which lies in neither rectangle.
  RECT first{10, 10, 30, 20}, second{100, 80, 120, 100};
  f.child.InvalidateRect(&first, FALSE);
  f.child.InvalidateRect(&second, FALSE);
  f.child.UpdateWindow();
  ASSERT_EQ(f.child.painted.size(), 1u);
  EXPECT_EQ(f.child.painted[0].left, 10);  // rcPaint is still the bounds
  EXPECT_EQ(f.child.painted[0].bottom, 100);
  CClientDC dc(&f.child);
  EXPECT_EQ(dc.GetPixel(15, 15), kRed);
  EXPECT_EQ(dc.GetPixel(110, 90), kRed);
  // Inside the bounds but in neither rectangle: still valid, so untouched.
  EXPECT_EQ(dc.GetPixel(60, 50), 0xFFFFFFu);
  // Beside the first rectangle and above the second, so it would turn red if the bounds were
  // painted.
  EXPECT_EQ(dc.GetPixel(110, 15), 0xFFFFFFu);
}

TEST(WindowPaint, AClientContextDrawsOutsidePaintAndTheWidgetShowsIt) {
  Frame f;
  // Lets the first paint happen now. If it came later, it would copy the white buffer over the
  // blue square.
  PumpWaitingMessages();
  {
    CClientDC dc(&f.child);
    dc.FillSolidRect(40, 40, 10, 10, kBlue);
  }
  EXPECT_EQ(ShownPixel(f.child.m_hWnd, 45, 45), 0x0000FFu);
  // A second context must see what the first one drew. It comes from GetDC, so it is handed back
  // with ReleaseDC.
  CDC* dc = f.child.GetDC();
  ASSERT_TRUE(dc->IsValid());
  EXPECT_EQ(dc->GetPixel(45, 45), kBlue);
  f.child.ReleaseDC(dc);
}

// The flag of Invalidate decides whether a paint is preceded by WM_ERASEBKGND; the paint itself
// comes either way.
TEST(WindowPaint, EraseRequestGoesThroughEraseBackground) {
  Frame f;
  f.child.Clear();
  f.child.Invalidate(TRUE);
  f.child.UpdateWindow();
  EXPECT_EQ(f.child.Of(WM_ERASEBKGND).size(), 1u);
  f.child.Clear();
  f.child.Invalidate(FALSE);
  f.child.UpdateWindow();
  EXPECT_TRUE(f.child.Of(WM_ERASEBKGND).empty());
  EXPECT_EQ(f.child.Of(WM_PAINT).size(), 1u);
}

TEST(WindowScrollBars, RangesAndPositionsStayAsTheCallerSetThem) {
  Frame f(WS_VSCROLL | WS_HSCROLL);
  RECT client;
  f.child.GetClientRect(&client);
  // The bars take their room out of the 200 by 150 window.
  EXPECT_EQ(client.right, 200 - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(client.bottom, 150 - GetSystemMetrics(SM_CYHSCROLL));
  // The released state of the editing window.
  f.child.SetScrollRange(SB_VERT, -2, -1);
  f.child.SetScrollPos(SB_VERT, -2);
  int min = 0, max = 0;
  f.child.GetScrollRange(SB_VERT, &min, &max);
  EXPECT_EQ(min, -2);
  EXPECT_EQ(max, -1);
  EXPECT_EQ(f.child.GetScrollPos(SB_VERT), -2);
  EXPECT_TRUE(f.child.GetStyle() & WS_VSCROLL);
  // Positions are clamped, and a page shortens the reachable end.
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = 1000;
  info.nPage = 101;
  info.nPos = 5000;
  // The last reachable position is nMax - nPage + 1, here 1000 - 101 + 1 = 900, so 5000 ends
  // there.
  EXPECT_EQ(SetScrollInfo(f.child.m_hWnd, SB_VERT, &info), 900);
  // Answers the previous position, 900, while -7 is raised to the minimum 0.
  EXPECT_EQ(f.child.SetScrollPos(SB_VERT, -7), 900);
  EXPECT_EQ(f.child.GetScrollPos(SB_VERT), 0);
  // Hiding a bar gives its room back to the client area.
  f.child.ShowScrollBar(SB_HORZ, FALSE);
  f.child.GetClientRect(&client);
  EXPECT_EQ(client.bottom, 150);
  // A range with nothing to scroll hides the bar, clears its style bit and gives the width back.
  f.child.SetScrollRange(SB_VERT, 0, 0);
  EXPECT_FALSE(f.child.GetStyle() & WS_VSCROLL);
  f.child.GetClientRect(&client);
  EXPECT_EQ(client.right, 200);
}

TEST(WindowScrollBars, UserActionsArriveAsCodesAndTheBarWaitsForTheWindow) {
  Frame f(WS_VSCROLL);
  f.child.SetScrollRange(SB_VERT, 0, 100);
  f.child.SetScrollPos(SB_VERT, 50);
  // The frame has only a vertical bar, so the search cannot find the wrong one.
  auto* bar = WidgetOf(f.child.m_hWnd)->findChild<QScrollBar*>();
  ASSERT_NE(bar, nullptr);
  f.child.Clear();
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  bar->triggerAction(QAbstractSlider::SliderToMaximum);
  auto scrolls = f.child.Of(WM_VSCROLL);
  ASSERT_EQ(scrolls.size(), 3u);
  EXPECT_EQ(LOWORD(scrolls[0].wp), SB_LINEDOWN);
  EXPECT_EQ(LOWORD(scrolls[1].wp), SB_PAGEUP);
  EXPECT_EQ(LOWORD(scrolls[2].wp), SB_BOTTOM);
  // The three actions only notified the window. The position and the visible bar stay at 50 until
  // the window itself calls SetScrollPos.
  EXPECT_EQ(f.child.GetScrollPos(SB_VERT), 50);
  EXPECT_EQ(bar->value(), 50);
  f.child.SetScrollPos(SB_VERT, 60);
  EXPECT_EQ(bar->value(), 60);
}
