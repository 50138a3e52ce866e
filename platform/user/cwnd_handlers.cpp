// CWnd's message dispatch: from a message to its handler, and the handlers' default behaviour.
#include <vector>

#include "platform/user/wnd.h"

namespace {

// The coordinates are signed 16-bit halves, so a low word of 0xFFFB is x = -5. This matters while
// the mouse is captured, or on a screen left of or above the main one.
CPoint PointOf(LPARAM lp) { return CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); }
CWnd* WindowOf(std::uintptr_t handle) { return CWnd::FromHandle(reinterpret_cast<HWND>(handle)); }
// Key messages pack the repeat count in the low word and the flags in the high one: 0x001E0001 is
// repeat 1 with flags 0x1E.
UINT RepeatOf(LPARAM lp) { return LOWORD(static_cast<std::uintptr_t>(lp)); }
UINT FlagsOf(LPARAM lp) { return HIWORD(static_cast<std::uintptr_t>(lp)); }

// A message being handled by a window object.
struct MessageFrame {
  const CWnd* object;  // null once the object is deleted (a handler may delete it)
  UINT message;
  WPARAM wp;
  LPARAM lp;
};

// The messages being handled on this thread, innermost last. They live outside the objects, so
// a handler whose object deletes itself (PostNcDestroy) leaves nothing behind to touch.
thread_local std::vector<MessageFrame> handling;

}  // namespace

// Records the message, tries the handler, then falls back to the default procedure. The frame is
// what lets Default find the original arguments, so it must be pushed before dispatching.
LRESULT CWnd::WindowProc(UINT message, WPARAM wp, LPARAM lp) {
  handling.push_back({this, message, wp, lp});
  // An index, not a reference: a handler may send further messages, and their frames can make the
  // vector reallocate.
  const std::size_t frame = handling.size() - 1;
  LRESULT result = 0;
  // After a handler, this object may be gone: only its frame says whether it still lives.
  if (!DispatchToHandler(message, wp, lp, result) && handling[frame].object)
    result = DefWindowProc(message, wp, lp);
  // Drops this call's frame using only the local index and the thread's list, since no member may
  // be touched if the object is gone.
  handling.resize(frame);
  return result;
}

// superProc_, when set, takes the place of the system default, so unhandled messages reach the
// procedure this window was built upon.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wp, LPARAM lp) {
  return CallWindowProc(superProc_ ? superProc_ : ::DefWindowProc, m_hWnd, message, wp, lp);
}

// Runs the default procedure with the message as it arrived. The search goes from the innermost
// frame outwards and takes this object's first match, so when window A's handler has sent a
// message to window B, a call on A still finds A's own message. Outside any message the answer is
// 0.
LRESULT CWnd::Default() {
  for (auto frame = handling.rbegin(); frame != handling.rend(); ++frame)
    if (frame->object == this) return DefWindowProc(frame->message, frame->wp, frame->lp);
  return 0;
}

// Has to run before the object's memory is released, and on the thread handling its messages, as
// the list is per thread. It clears all frames of the object, not just the innermost, because
// nested messages to one window leave several, and each WindowProc checks its own on return.
void CWnd::ForgetHandledMessages() {
  for (MessageFrame& frame : handling)
    if (frame.object == this) frame.object = nullptr;
}

// True means the message is finished and result is its answer; false makes WindowProc run the
// default procedure, whose answer replaces result. After a handler returns, nothing here reads a
// member, as the object may have been deleted.
bool CWnd::DispatchToHandler(UINT message, WPARAM wp, LPARAM lp, LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_CREATE: result = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lp)); return true;
    case WM_DESTROY: OnDestroy(); return true;
    // The client size comes packed: a low word of 640 and a high word of 480 mean 640 by 480.
    case WM_SIZE: OnSize(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp)); return true;
    case WM_SHOWWINDOW: OnShowWindow(static_cast<BOOL>(wp), static_cast<UINT>(lp)); return true;
    case WM_PAINT: OnPaint(); return true;
    case WM_ERASEBKGND: result = OnEraseBkgnd(reinterpret_cast<CDC*>(wp)); return true;
    case WM_NCPAINT: OnNcPaint(); return true;
    case WM_SETFOCUS: OnSetFocus(WindowOf(wp)); return true;
    case WM_KILLFOCUS: OnKillFocus(WindowOf(wp)); return true;
    case WM_TIMER: OnTimer(wp); return true;
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wp), RepeatOf(lp), FlagsOf(lp)); return true;
    case WM_KEYUP: OnKeyUp(static_cast<UINT>(wp), RepeatOf(lp), FlagsOf(lp)); return true;
    case WM_CHAR: OnChar(static_cast<UINT>(wp), RepeatOf(lp), FlagsOf(lp)); return true;
    case WM_SYSKEYDOWN: OnSysKeyDown(static_cast<UINT>(wp), RepeatOf(lp), FlagsOf(lp)); return true;
    case WM_SYSKEYUP: OnSysKeyUp(static_cast<UINT>(wp), RepeatOf(lp), FlagsOf(lp)); return true;
    case WM_SYSCHAR: OnSysChar(static_cast<UINT>(wp), RepeatOf(lp), FlagsOf(lp)); return true;
    case WM_MOUSEMOVE: OnMouseMove(static_cast<UINT>(wp), PointOf(lp)); return true;
    case WM_LBUTTONDOWN: OnLButtonDown(static_cast<UINT>(wp), PointOf(lp)); return true;
    case WM_LBUTTONUP: OnLButtonUp(static_cast<UINT>(wp), PointOf(lp)); return true;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(static_cast<UINT>(wp), PointOf(lp)); return true;
    case WM_RBUTTONDOWN: OnRButtonDown(static_cast<UINT>(wp), PointOf(lp)); return true;
    case WM_RBUTTONUP: OnRButtonUp(static_cast<UINT>(wp), PointOf(lp)); return true;
    case WM_MBUTTONDOWN: OnMButtonDown(static_cast<UINT>(wp), PointOf(lp)); return true;
    case WM_MBUTTONUP: OnMButtonUp(static_cast<UINT>(wp), PointOf(lp)); return true;
    case WM_MOUSEWHEEL:
      // The wheel delta is the signed high word of wp, so turning the other way gives a negative
      // value; the low word holds the key state.
      result = OnMouseWheel(LOWORD(wp), GET_WHEEL_DELTA_WPARAM(wp), PointOf(lp));
      return true;
    case WM_MOUSELEAVE: OnMouseLeave(); return true;
    case WM_SETCURSOR:
      result = OnSetCursor(WindowOf(wp), LOWORD(static_cast<std::uintptr_t>(lp)),
                           HIWORD(static_cast<std::uintptr_t>(lp)));
      return true;
    case WM_CONTEXTMENU: OnContextMenu(WindowOf(wp), PointOf(lp)); return true;
    case WM_HSCROLL:
      // A zero lp means the window's own scroll bar, passed on as null; otherwise it is the handle
      // of a scroll bar control.
      OnHScroll(LOWORD(wp), HIWORD(wp), lp ? WindowOf(static_cast<std::uintptr_t>(lp)) : nullptr);
      return true;
    case WM_VSCROLL:
      OnVScroll(LOWORD(wp), HIWORD(wp), lp ? WindowOf(static_cast<std::uintptr_t>(lp)) : nullptr);
      return true;
    case WM_COMMAND:
      // A command no handler takes goes on to the default procedure.
      if (!OnCommand(wp, lp)) return false;
      result = 1;
      return true;
    case WM_NOTIFY:
      // A value OnNotify writes to result counts only if it also answers TRUE.
      return OnNotify(wp, lp, &result) != FALSE;
    case WM_CLOSE: OnClose(); return true;
    case WM_GETDLGCODE: result = OnGetDlgCode(); return true;
    case WM_CAPTURECHANGED: OnCaptureChanged(WindowOf(static_cast<std::uintptr_t>(lp))); return true;
    default: return false;
  }
}

// These base handlers ignore their parameters and replay the recorded message through Default. An
// override that alters its arguments before calling the base therefore does not change what the
// default procedure sees.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnNcPaint() { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseLeave() { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CWnd*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CWnd*) { Default(); }
// FALSE is enough to get the default procedure run by WindowProc; calling Default here as well
// would run it twice. The same holds for OnNotify.
BOOL CWnd::OnCommand(WPARAM, LPARAM) { return FALSE; }
BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*) { return FALSE; }
void CWnd::OnClose() { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
