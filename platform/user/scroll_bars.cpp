/*
 * Keeps the range, page and position of a window's two scroll bars and mirrors them onto
 * QScrollBar widgets. The record's state is the authority: setters change it, clamp the position
 * and then call Sync, which works without a widget too. User actions go the other way, as
 * WM_HSCROLL or WM_VSCROLL, and the window answers by setting the position. Showing or hiding a
 * bar redoes the window's layout, which can send WM_SIZE and so run the window's own code.
 */
#include "platform/user/scroll_bars.h"

#include <QScrollBar>
#include <algorithm>

#include "platform/user/internal/window_record.h"
#include "platform/user/system_metrics.h"

namespace {

DWORD StyleBit(int bar) { return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL; }

// The last position at which a full page still fits: 0 to 99 with page 10 gives 90, and page 0
// gives 99. It is never below min, which std::clamp in Clamp relies on.
int MaxPos(const ScrollBarState& s) {
  int top = s.max - (s.page > 0 ? static_cast<int>(s.page) - 1 : 0);
  return top < s.min ? s.min : top;
}

int Clamp(const ScrollBarState& s, int pos) { return std::clamp(pos, s.min, MaxPos(s)); }

// Shows the state on the bar's widget without the widget reporting it back.
void Sync(ScrollBarState& s) {
  if (!s.widget) return;
  QSignalBlocker block(s.widget);
  s.widget->setRange(s.min, MaxPos(s));
  int span = s.max - s.min;
  // Without a page size a tenth of the range is used, at least 1.
  s.widget->setPageStep(s.page > 0 ? static_cast<int>(s.page) : std::max(1, span / 10));
  // During a drag the thumb stays where the user holds it, even if the window sets another
  // position.
  if (!s.tracking) s.widget->setValue(s.pos);
}

void SendScroll(HWND window, int bar, UINT code, int pos) {
  // Only the low 16 bits of the position fit: 70000 arrives as 4464. A handler with a larger range
  // can read the full value with GetScrollInfo and SIF_TRACKPOS.
  WPARAM wp = MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos));
  SendMessage(window, bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, wp, 0);
}

UINT CodeOfAction(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    default: return SB_ENDSCROLL;
  }
}

QScrollBar* MakeWidget(WindowRecord& record, int bar) {
  HWND window = record.handle;
  auto* widget = new QScrollBar(bar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, record.widget);
  widget->setFocusPolicy(Qt::NoFocus);
  // The bar never moves by itself: the window answers each action with SetScrollPos.
  QObject::connect(widget, &QAbstractSlider::actionTriggered, widget, [window, bar](int action) {
    WindowRecord* r = FindWindowRecord(window);
    if (!r) return;
    ScrollBarState& s = r->Bar(bar);
    DeliveryScope scope;
    if (action == QAbstractSlider::SliderMove) {
      // Stored before sending, so that GetScrollInfo reports the drag position to the handler.
      s.tracking = true;
      s.trackPos = s.widget->sliderPosition();
      SendScroll(window, bar, SB_THUMBTRACK, s.trackPos);
      return;
    }
    // Qt has already moved the slider position when this signal comes, but not yet the value.
    // Putting it back leaves the move to the window's handler.
    s.widget->setSliderPosition(s.pos);
    SendScroll(window, bar, CodeOfAction(action), s.pos);
  });
  QObject::connect(widget, &QAbstractSlider::sliderReleased, widget, [window, bar] {
    WindowRecord* r = FindWindowRecord(window);
    if (!r) return;
    ScrollBarState& s = r->Bar(bar);
    DeliveryScope scope;
    int track = s.trackPos;
    SendScroll(window, bar, SB_THUMBPOSITION, track);
    // The handler may have destroyed the window, so the record is looked up again.
    if (!(r = FindWindowRecord(window))) return;
    // Cleared before Sync, which would otherwise skip the value. The thumb then jumps to the
    // position the window accepted.
    r->Bar(bar).tracking = false;
    Sync(r->Bar(bar));
    SendScroll(window, bar, SB_ENDSCROLL, 0);
  });
  return widget;
}

ScrollBarState* StateOf(HWND window, int bar, WindowRecord** recordOut = nullptr) {
  WindowRecord* record = FindWindowRecord(window);
  // Bar() takes every value but SB_HORZ for the vertical bar, so other values are stopped here.
  if (!record || (bar != SB_HORZ && bar != SB_VERT)) return nullptr;
  if (recordOut) *recordOut = record;
  return &record->Bar(bar);
}

void SetShown(WindowRecord& record, int bar, bool show) {
  DWORD bit = StyleBit(bar);
  // Without a change there is no new layout, and so no WM_SIZE from it.
  if (((record.style & bit) != 0) == show) return;
  if (show)
    record.style |= bit;
  else
    record.style &= ~bit;
  UpdateNonClientLayout(record);
}

}  // namespace

void PlaceScrollBars(WindowRecord& record, const QRect& client) {
  for (int bar : {SB_HORZ, SB_VERT}) {
    ScrollBarState& s = record.Bar(bar);
    bool shown = (record.style & StyleBit(bar)) != 0;
    if (shown && !s.widget) {
      s.widget = MakeWidget(record, bar);
      // Brings in the values that were set before the widget existed.
      Sync(s);
    }
    if (!s.widget) continue;
    if (bar == SB_VERT)
      s.widget->setGeometry(client.right() + 1, client.top(), GetSystemMetrics(SM_CXVSCROLL),
                            client.height());
    else
      s.widget->setGeometry(client.left(), client.bottom() + 1, client.width(),
                            GetSystemMetrics(SM_CYHSCROLL));
    s.widget->setVisible(shown);
  }
}

int SetScrollPos(HWND window, int bar, int pos, BOOL redraw) {
  ScrollBarState* s = StateOf(window, bar);
  if (!s) return 0;
  int previous = s->pos;
  s->pos = Clamp(*s, pos);
  Sync(*s);
  return previous;
}

int GetScrollPos(HWND window, int bar) {
  ScrollBarState* s = StateOf(window, bar);
  return s ? s->pos : 0;
}

BOOL SetScrollRange(HWND window, int bar, int min, int max, BOOL redraw) {
  WindowRecord* record = nullptr;
  ScrollBarState* s = StateOf(window, bar, &record);
  if (!s) return FALSE;
  s->min = min;
  s->max = max;
  s->pos = Clamp(*s, s->pos);
  Sync(*s);
  // An empty range hides the bar, but a wider one does not bring it back by itself.
  if (min == max) SetShown(*record, bar, false);
  return TRUE;
}

BOOL GetScrollRange(HWND window, int bar, int* min, int* max) {
  ScrollBarState* s = StateOf(window, bar);
  if (!s) return FALSE;
  if (min) *min = s->min;
  if (max) *max = s->max;
  return TRUE;
}

int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw) {
  WindowRecord* record = nullptr;
  ScrollBarState* s = StateOf(window, bar, &record);
  if (!s || !info) return 0;
  if (info->fMask & SIF_RANGE) {
    s->min = info->nMin;
    s->max = info->nMax;
  }
  if (info->fMask & SIF_PAGE) s->page = info->nPage;
  if (info->fMask & SIF_POS) s->pos = info->nPos;
  // Clamped after all fields are in, so a new position is judged by the new range and page.
  s->pos = Clamp(*s, s->pos);
  Sync(*s);
  // Read before SetShown, whose layout may run code that changes the state or destroys the window.
  int pos = s->pos;
  // Nothing to scroll: 0 to 99 with page 100 is covered, while page 99 still leaves positions 0
  // and 1. The wide type keeps the subtraction from overflowing.
  bool covered = s->max <= s->min ||
                 (s->page > 0 && static_cast<long long>(s->page) > static_cast<long long>(s->max) - s->min);
  if ((info->fMask & (SIF_RANGE | SIF_PAGE)) && !(info->fMask & SIF_DISABLENOSCROLL))
    SetShown(*record, bar, !covered);
  return pos;
}

BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info) {
  ScrollBarState* s = StateOf(window, bar);
  if (!s || !info) return FALSE;
  if (info->fMask & SIF_RANGE) {
    info->nMin = s->min;
    info->nMax = s->max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = s->page;
  if (info->fMask & SIF_POS) info->nPos = s->pos;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s->tracking ? s->trackPos : s->pos;
  return TRUE;
}

BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return FALSE;
  if (bar == SB_BOTH) {
    SetShown(*record, SB_HORZ, show != FALSE);
    // Looked up again, because changing the first bar may have ended the window.
    if ((record = FindWindowRecord(window))) SetShown(*record, SB_VERT, show != FALSE);
    return TRUE;
  }
  if (bar != SB_HORZ && bar != SB_VERT) return FALSE;
  SetShown(*record, bar, show != FALSE);
  return TRUE;
}
