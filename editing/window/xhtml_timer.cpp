// The editing window's one timer (the heartbeat, the caret's blink and a pending focus request,
// the snapshots written while nobody edits, the auto-scroll of a drag held outside the window)
// and its focus.
#include <algorithm>

#include "editing/window/heartbeat.h"
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "foundation/services/control_services.h"
#include "platform/user/cursors.h"
#include "platform/user/keyboard.h"

namespace {
constexpr int kTicksPerBlink = 5;   // 500 ms
constexpr int kTicksPerScroll = 2;  // 200 ms
}  // namespace

void CXHTML::OnTimer(UINT_PTR id) {
  if (id != timerId) {
    CWnd::OnTimer(id);
    return;
  }
  if (!heartbeat_) heartbeat_ = std::make_unique<Heartbeat>();
  heartbeat_->Tick(control, requestInfo);
  if (++blinkTicks >= kTicksPerBlink) BlinkTick();
  if (++dragTicks >= kTicksPerScroll) AutoScrollTick();
  CWnd::OnTimer(id);
}

void CXHTML::BlinkTick() {
  blinkTicks = 0;
  if (focusRequested) {
    focusRequested = FALSE;
    SetFocus();
  }
  if (document.caretVisible) {
    document.caretOn = !document.caretOn;
    DrawCaret();
  }
  const unsigned long long count = document.GetModificationCount();
  if (count == countAtLastBlink && !buttonDown) document.WriteSnapshotsWhileIdle();
  countAtLastBlink = count;
}

void CXHTML::AutoScrollTick() {
  dragTicks = 0;
  if (!buttonDown || mouseInside) return;
  if (GetKeyState(VK_LBUTTON) >= 0) {
    buttonDown = FALSE;
    return;
  }
  Guarded("XHTML::OnTimer", [&] {
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    RECT client{};
    GetClientRect(&client);
    CPoint clamped(std::min(std::max(cursor.x, client.left), client.right - 1),
                   std::min(std::max(cursor.y, client.top), client.bottom - 1));
    // The pointer stays outside: the document follows it without the window taking it for
    // a pointer that came back in.
    document.OnMouseMove(MK_LBUTTON, clamped.x, clamped.y);
    UpdateSelectionButtons();
    if (cursor.y < client.top) OnVScroll(SB_LINEUP, 0, nullptr);
    else if (cursor.y >= client.bottom) OnVScroll(SB_LINEDOWN, 0, nullptr);
    if (cursor.x < client.left) OnHScroll(SB_LINELEFT, 0, nullptr);
    else if (cursor.x >= client.right) OnHScroll(SB_LINERIGHT, 0, nullptr);
  }, ReportException);
}

void CXHTML::OnKillFocus(CWnd* newWindow) {
  CWnd::OnKillFocus(newWindow);
  // The caret goes; the selection stays.
  document.caretVisibleSaved = document.caretVisible;
  document.caretOn = FALSE;
  DrawCaret();
  document.caretVisible = FALSE;
  if (control) control->UpdateFocusState(FALSE);
}

void CXHTML::OnSetFocus(CWnd* oldWindow) {
  if (focusGuard) return;
  CWnd::OnSetFocus(oldWindow);
  focusGuard = TRUE;
  if (control) control->TakeFocus(oldWindow ? oldWindow->m_hWnd : nullptr);
  focusGuard = FALSE;
  if (control) control->UpdateFocusState(TRUE);
  if (!IsWindowVisible() || !document.root) return;
  if (document.registry.Contains(document.cursorElement))
    document.caretVisible = document.caretVisibleSaved;
  UpdateEditButtons();
  if (!document.selectionActive) {
    document.caretVisible = TRUE;
    document.caretOn = TRUE;
    DrawCaret();
  }
}
