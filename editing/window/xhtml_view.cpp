// The editing window's view: painting from the document's bands, the view's size, scrolling by
// the bars, the wheel and the paging keys, and the caret drawn over the copy.
#include <algorithm>

#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "platform/user/keyboard.h"
#include "platform/user/window_dc.h"

namespace {

constexpr int kHorizontalUnit = 20;  // pixels a horizontal scroll unit
constexpr int kVerticalUnit = 60;    // pixels a vertical scroll unit
// SB_RIGHT and SB_BOTTOM ask for this position, which the bar's range then lowers.
constexpr int kFarEnd = 10000;

}  // namespace

void CXHTML::OnPaint() {
  CPaintDC dc(this);
  Guarded("XHTML::OnPaint", [&] {
    RECT client{};
    GetClientRect(&client);
    document.Paint(&dc, &client);
  }, ReportException);
}

void CXHTML::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  Guarded("XHTML::OnSize", [&] {
    RECT client{};
    GetClientRect(&client);
    document.SetViewRect(client);
  }, ReportException);
}

void CXHTML::DrawCaret() {
  if (!IsWindow(m_hWnd)) return;
  CClientDC dc(this);
  RECT client{};
  GetClientRect(&client);
  document.DisplayCursor(&dc, &client, TRUE);
}

int CXHTML::ScrollTarget(int bar, UINT code, UINT pos, int page) const {
  if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) return static_cast<int>(pos);
  int current = GetScrollPos(bar);
  switch (code) {
    case SB_LINEUP: return current - 1;
    case SB_LINEDOWN: return current + 1;
    case SB_PAGEUP: return current - page;
    case SB_PAGEDOWN: return current + page;
    case SB_TOP: return 0;
    case SB_BOTTOM: return kFarEnd;
    default: return current;
  }
}

void CXHTML::OnHScroll(UINT code, UINT pos, CWnd*) {
  Guarded("XHTML::OnHScroll", [&] {
    RECT client{};
    GetClientRect(&client);
    int target = ScrollTarget(SB_HORZ, code, pos, (client.right - client.left) / kHorizontalUnit);
    int min = 0, max = 0;
    GetScrollRange(SB_HORZ, &min, &max);
    target = std::min(std::max(target, min), max);
    SetScrollPos(SB_HORZ, target, TRUE);
    document.scrollPos.x = target * kHorizontalUnit;
    document.Refresh();
  }, ReportException);
}

void CXHTML::OnVScroll(UINT code, UINT pos, CWnd*) {
  Guarded("XHTML::OnVScroll", [&] {
    int min = 0, max = 0;
    GetScrollRange(SB_VERT, &min, &max);
    if (min < 0 && max < 0) return;  // released: nothing to scroll
    RECT client{};
    GetClientRect(&client);
    int target = ScrollTarget(SB_VERT, code, pos, (client.bottom - client.top) / kVerticalUnit);
    target = std::min(std::max(target, min), max);
    SetScrollPos(SB_VERT, target, TRUE);
    document.scrollPos.y = target * kVerticalUnit;
    document.Refresh();
  }, ReportException);
}

BOOL CXHTML::OnMouseWheel(UINT flags, short delta, CPoint point) {
  // One line a notch. A high-resolution wheel or a touchpad sends parts of a notch: they add up
  // until they make one; a message never scrolls more than one line, however large its delta.
  if (delta >= WHEEL_DELTA || delta <= -WHEEL_DELTA) {
    wheelRemainder_ = 0;
  } else {
    if ((wheelRemainder_ < 0) != (delta < 0)) wheelRemainder_ = 0;
    wheelRemainder_ += delta;
    if (wheelRemainder_ > -WHEEL_DELTA && wheelRemainder_ < WHEEL_DELTA) return TRUE;
    wheelRemainder_ += wheelRemainder_ < 0 ? WHEEL_DELTA : -WHEEL_DELTA;
  }
  OnVScroll(delta < 0 ? SB_LINEDOWN : SB_LINEUP, 0, nullptr);
  return CWnd::OnMouseWheel(flags, delta, point);
}

void CXHTML::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  switch (key) {
    case VK_PRIOR:
      OnVScroll(SB_PAGEUP, 0, nullptr);
      break;
    case VK_NEXT:
      OnVScroll(SB_PAGEDOWN, 0, nullptr);
      break;
    case VK_END: case VK_HOME: case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
    case VK_INSERT: case VK_DELETE: case VK_F7:
      OnChar(0, 1, key);
      break;
    case VK_TAB:
      DoTab(GetKeyState(VK_SHIFT) < 0);
      break;
    default:
      break;
  }
  CWnd::OnKeyDown(key, repeat, flags);
}
