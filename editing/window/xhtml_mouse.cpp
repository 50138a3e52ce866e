// The editing window's mouse: presses, moves, releases, double clicks, leaving and the cursor.
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "platform/user/cursors.h"
#include "platform/user/timers_and_tracking.h"

void CXHTML::OnLButtonDown(UINT flags, CPoint point) {
  CWnd::OnLButtonDown(flags, point);
  pastePoint.x = -1;
  if (IsWindow(m_hWnd)) SetFocus();
  buttonDown = TRUE;
}

void CXHTML::OnLButtonUp(UINT flags, CPoint point) {
  CWnd::OnLButtonUp(flags, point);
  buttonDown = FALSE;
}

void CXHTML::OnMouseMove(UINT flags, CPoint point) {
  if (!mouseInside) {
    SetCursor(arrowCursor);
    document.hoverElement = nullptr;
    mouseInside = TRUE;
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = m_hWnd;
    track.dwHoverTime = HOVER_DEFAULT;
    TrackMouseEvent(&track);
  }
  if (buttonDown && !(flags & MK_LBUTTON)) buttonDown = FALSE;
}

void CXHTML::OnLButtonDblClk(UINT flags, CPoint point) { CWnd::OnLButtonDblClk(flags, point); }

void CXHTML::OnRButtonDown(UINT flags, CPoint point) { CWnd::OnRButtonDown(flags, point); }

// The context menu arrives with its own issue.
void CXHTML::OnContextMenu(CWnd* window, CPoint point) {}

void CXHTML::OnMouseLeave() {
  if (document.mouseTracking) return;  // a drag keeps the tip and the cursor
  mouseInside = FALSE;
  document.HideSizeTip(0);
}

BOOL CXHTML::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  // Over the client area the document sets the cursor itself as the mouse moves; over the
  // scroll bars and the border the window's default does.
  if (hitTest != HTCLIENT) return CWnd::OnSetCursor(window, hitTest, message);
  return TRUE;
}
