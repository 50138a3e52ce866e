#pragma once

#include "platform/cstring.h"
#include "platform/gdi/geometry.h"
#include "platform/user/messages.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/timers_and_tracking.h"
#include "platform/user/window_styles.h"

class CDC;
class CFont;
class QWidget;

// Windows over Qt widgets. A window is a record behind an opaque handle (HWND): its widget, its
// parent and id, styles, text, window procedure, timers, scroll bars and the pixels of its client
// area. Every message a window receives passes through its window procedure; the free functions
// below work on handles, and CWnd is the class a window of the engine derives from.
//
// How a window of the engine is written: derive from CWnd, override the handlers of the messages
// it serves (every other message reaches DefWindowProc), create it as a child of its parent. The
// editing window, for example:
//
//   class CXHTML : public CWnd {
//    public:
//     BOOL Create(CWnd* control) {
//       return CWnd::Create(nullptr, "Quillnote", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300),
//                           control, 2008);
//     }
//    protected:
//     BOOL PreCreateWindow(CREATESTRUCT& cs) override {
//       cs.style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL;  // exactly these
//       return TRUE;
//     }
//     int OnCreate(LPCREATESTRUCT cs) override { SetTimer(1, 100); return 0; }
//     void OnPaint() override {
//       CPaintDC dc(this);  // platform/user/window_dc.h: draws into the window's pixels
//       dc.BitBlt(0, 0, width, height, &backBuffer, 0, 0, SRCCOPY);
//     }
//     void OnLButtonDown(UINT flags, CPoint point) override { SetFocus(); ... }
//     void OnTimer(UINT_PTR id) override { ... }
//     void OnVScroll(UINT code, UINT pos, CWnd* bar) override { ... SetScrollPos(SB_VERT, y); }
//     BOOL OnCommand(WPARAM wp, LPARAM lp) override {
//       switch (LOWORD(wp)) {
//         case 32768: OnInsertColumnRight(); return TRUE;
//       }
//       return CWnd::OnCommand(wp, lp);
//     }
//     // Messages without a handler of their own (WM_GETOBJECT, WM_USER + 100) are served here.
//     LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override {
//       if (message == WM_USER + 100) return OnTableSizePicked(wp, lp);
//       return CWnd::WindowProc(message, wp, lp);
//     }
//   };
//
// The control window is written the same way as a child of the host's window; dialogs derive from
// CDialog (platform/dialogs/dialog.h) and find their controls by id. A handler that wants the
// default behaviour too calls the base handler (which runs DefWindowProc for the message).
//
// Rules the layer keeps:
// - SendMessage runs the window procedure at once; PostMessage queues the message and the event
//   loop delivers posted messages in the order they were posted. A message to a handle whose
//   window is gone does nothing (answers 0 / FALSE).
// - Coordinates: client coordinates start at the top-left of the client area (inside the border
//   and left of and above the scroll bars); screen coordinates are Qt's global ones.
// - Keys: WM_KEYDOWN / WM_KEYUP carry VK_ codes (platform/user/keyboard.h); WM_CHAR carries one
//   Unicode code point (Ctrl with a letter gives its control character, as on Windows). Alt held
//   makes them WM_SYSKEYDOWN / WM_SYSKEYUP / WM_SYSCHAR.
// - Tab stays with a window that answers WM_GETDLGCODE with DLGC_WANTTAB or DLGC_WANTALLKEYS;
//   otherwise it moves the focus among WS_TABSTOP windows. Every other key reaches the window.
// - A child window takes the focus only through SetFocus (clicking gives it none), like Windows.
// - Painting: InvalidateRect marks part of the client area; the event loop (or UpdateWindow) then
//   sends WM_PAINT, whose handler draws through a CPaintDC into the window's pixels, which the
//   widget shows. A CClientDC draws outside WM_PAINT and the change shows as soon as it is done.
// - Top-level windows: WS_POPUP with a caption is a dialog-like window owned by its parent; a
//   caption-less popup is a frameless tool window, and with WS_EX_NOACTIVATE it never takes
//   activation (a tool tip). The window manager's frame is outside the window rectangle.
// - Objects: a CWnd attached to a window gets its messages until WM_NCDESTROY; destroying a window
//   destroys its children and owned windows first-to-last after its own WM_DESTROY.
//
// Where what is not built yet belongs: menus (CMenu, TrackPopupMenu) and OLE drag and drop (QDrag,
// drop targets) beside this file in platform/user. The accessible object answers WM_GETOBJECT
// through WindowProc, backed by QAccessible in platform/com; the Scintilla source view, the
// toolbar, rebar and combo-box-ex are window classes of platform/controls, registered by
// InitCommonControls like the standard controls.

// A message as the host's loop holds it before dispatching it.
struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt{};
};

struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  HWND hwndParent = nullptr;
  UINT id = 0;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  DWORD style = 0;
  const char* lpszName = nullptr;
  const char* lpszClass = nullptr;
  DWORD dwExStyle = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// --- Windows by handle --------------------------------------------------------------------------

// A window of a registered class (platform/user/window_class.h; a null or unknown name gives a
// plain window). A child is placed in its parent's client coordinates; a top-level window in
// screen coordinates, owned by parent when one is given. Null when WM_CREATE answers -1, when a
// child has no parent, or outside the application's thread.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, UINT id,
                    void* param = nullptr);
// Sends WM_DESTROY to the window, then destroys its owned and child windows, then sends
// WM_NCDESTROY; the handle is dead afterwards.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
// A host's own widget as a window (a record whose widget the layer did not make), so that a
// control window can be made inside it: a window without a parent whose client area is the
// widget. Its events stay the host's (none becomes a message). When the widget goes, the window
// goes with its children; DestroyWindow of it destroys its children and leaves the widget.
HWND AttachHostWidget(QWidget* widget);

LRESULT SendMessage(HWND window, UINT message, WPARAM wp = 0, LPARAM lp = 0);
BOOL PostMessage(HWND window, UINT message, WPARAM wp = 0, LPARAM lp = 0);
// The default answers: WM_SETTEXT / WM_GETTEXT keep the text, WM_CLOSE destroys the window,
// WM_SETCURSOR asks the parent first and then sets the class's cursor, WM_ERASEBKGND fills the
// client area with the class's background, WM_PAINT validates, WM_MOUSEWHEEL and WM_CONTEXTMENU
// go to the parent of a child window.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp);
LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wp, LPARAM lp);
// GWLP_WNDPROC (a WNDPROC), GWLP_ID, GWL_STYLE, GWL_EXSTYLE, GWLP_USERDATA. Setting answers the
// previous value; a new window procedure is how a window is subclassed.
LONG_PTR GetWindowLongPtr(HWND window, int index);
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);

HWND GetParent(HWND window);  // the parent of a child, the owner of a top-level window
HWND GetWindow(HWND window, UINT relation);
HWND GetDlgItem(HWND parent, int id);
int GetDlgCtrlID(HWND window);
BOOL IsChild(HWND parent, HWND window);

BOOL ShowWindow(HWND window, int command);
// True when the window and every parent have WS_VISIBLE.
BOOL IsWindowVisible(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);  // answers whether it was disabled before
BOOL IsWindowEnabled(HWND window);
BOOL SetWindowText(HWND window, const char* text);  // UTF-8
int GetWindowText(HWND window, char* buffer, int size);
int GetWindowTextLength(HWND window);

BOOL GetClientRect(HWND window, RECT* rect);
BOOL GetWindowRect(HWND window, RECT* rect);  // screen coordinates
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
// From the client coordinates of one window to those of another (null: the screen).
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint = TRUE);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);

HWND SetFocus(HWND window);  // answers the window that had the focus
HWND GetFocus();
HWND GetActiveWindow();
// Activates the top-level window of the window (when it is shown); answers the one active before.
HWND SetActiveWindow(HWND window);
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

// rect null: the whole client area. The WM_PAINT that follows erases first when erase is set.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
// Sends WM_PAINT now when part of a visible window is invalid.
BOOL UpdateWindow(HWND window);
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);

// Delivers what waits in the event loop (posted messages, timers, painting, input) and returns.
void PumpWaitingMessages();

// --- CWnd -----------------------------------------------------------------------------------------

class CWnd {
 public:
  CWnd();
  // Destroys the window when this object still owns one.
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }  // NOLINT: passed where the calls take a handle

  // The object attached to the window, else a wrapper of the class's type that lives as long as
  // the window (so a dialog's controls are reached as CButton*, CEdit*...); null for a dead handle.
  static CWnd* FromHandle(HWND window);
  // Only an attached object.
  static CWnd* FromHandlePermanent(HWND window);

  // rect is in the parent's client coordinates for a child, screen coordinates otherwise.
  BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                const RECT& rect, CWnd* parent, UINT id, void* param = nullptr);
  BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
              CWnd* parent, UINT id);
  virtual BOOL DestroyWindow();
  // Routes the window's messages through this object (its previous procedure becomes the default).
  BOOL SubclassWindow(HWND window);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  LRESULT SendMessage(UINT message, WPARAM wp = 0, LPARAM lp = 0);
  BOOL PostMessage(UINT message, WPARAM wp = 0, LPARAM lp = 0);
  LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wp = 0, LPARAM lp = 0);

  // --- Geometry and state ---
  CWnd* GetParent() const;
  CWnd* GetDlgItem(int id) const;
  int GetDlgCtrlID() const;
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const;
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  void SetWindowText(const char* text);
  void GetWindowText(CString& text) const;
  CString GetWindowText() const;
  int GetWindowTextLength() const;
  void SetDlgItemText(int id, const char* text);
  int GetDlgItemText(int id, CString& text) const;
  void GetClientRect(RECT* rect) const;
  void GetWindowRect(RECT* rect) const;
  void ClientToScreen(POINT* point) const;
  void ClientToScreen(RECT* rect) const;
  void ScreenToClient(POINT* point) const;
  void ScreenToClient(RECT* rect) const;
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(const RECT* rect, BOOL repaint = TRUE);
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags);
  // Centres on the parent (or the given window; the screen when there is neither), in whole
  // pixels: left = other.left + other width / 2 - own width / 2.
  void CenterWindow(CWnd* alternate = nullptr);
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* SetCapture();
  static CWnd* GetCapture();
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;

  // --- Painting ---
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
  void ValidateRect(const RECT* rect);
  void UpdateWindow();
  // A context on the client area, released with ReleaseDC.
  CDC* GetDC();
  int ReleaseDC(CDC* dc);

  // --- Timers and scroll bars ---
  UINT_PTR SetTimer(UINT_PTR id, UINT milliseconds, TIMERPROC proc = nullptr);
  BOOL KillTimer(UINT_PTR id);
  int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
  int GetScrollPos(int bar) const;
  void SetScrollRange(int bar, int min, int max, BOOL redraw = TRUE);
  void GetScrollRange(int bar, int* min, int* max) const;
  BOOL SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw = TRUE);
  BOOL GetScrollInfo(int bar, SCROLLINFO* info, UINT mask = SIF_ALL) const;
  void ShowScrollBar(int bar, BOOL show = TRUE);

  // --- Messages ---
  // Dispatches a message to its handler below; messages without one go to DefWindowProc.
  virtual LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp);
  // The procedure the window had before this object was attached (DefWindowProc for a plain
  // window, the control's own for a control).
  virtual LRESULT DefWindowProc(UINT message, WPARAM wp, LPARAM lp);
  // DefWindowProc with the message being handled.
  LRESULT Default();
  // May change the creation values (styles, size) before the window exists.
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  // Every key message (WM_KEYDOWN, WM_KEYUP and their WM_SYS forms) is offered first to the
  // object of the window that has the keyboard focus and then to those of its parents, before
  // that window sees it, whatever kind of window (a control's too) has the focus. TRUE takes the
  // message away: no window gets it, and no character follows it.
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Called after the window is gone; an object that owns itself may delete itself here.
  virtual void PostNcDestroy();

 protected:
  virtual int OnCreate(LPCREATESTRUCT cs);
  virtual void OnDestroy();
  virtual void OnSize(UINT type, int cx, int cy);
  virtual void OnShowWindow(BOOL show, UINT status);
  virtual void OnPaint();
  virtual BOOL OnEraseBkgnd(CDC* dc);
  virtual void OnNcPaint();
  virtual void OnSetFocus(CWnd* oldWindow);
  virtual void OnKillFocus(CWnd* newWindow);
  virtual void OnTimer(UINT_PTR id);
  virtual void OnKeyDown(UINT key, UINT repeat, UINT flags);
  virtual void OnKeyUp(UINT key, UINT repeat, UINT flags);
  virtual void OnChar(UINT ch, UINT repeat, UINT flags);
  virtual void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
  virtual void OnSysKeyUp(UINT key, UINT repeat, UINT flags);
  virtual void OnSysChar(UINT ch, UINT repeat, UINT flags);
  virtual void OnMouseMove(UINT flags, CPoint point);
  virtual void OnLButtonDown(UINT flags, CPoint point);
  virtual void OnLButtonUp(UINT flags, CPoint point);
  virtual void OnLButtonDblClk(UINT flags, CPoint point);
  virtual void OnRButtonDown(UINT flags, CPoint point);
  virtual void OnRButtonUp(UINT flags, CPoint point);
  virtual void OnMButtonDown(UINT flags, CPoint point);
  virtual void OnMButtonUp(UINT flags, CPoint point);
  // delta: a multiple of WHEEL_DELTA, positive away from the user; point in screen coordinates.
  virtual BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  virtual void OnMouseLeave();
  virtual BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  // point in screen coordinates; (-1, -1) when the keyboard asked.
  virtual void OnContextMenu(CWnd* window, CPoint point);
  // bar is null for the window's own scroll bars.
  virtual void OnHScroll(UINT code, UINT pos, CWnd* bar);
  virtual void OnVScroll(UINT code, UINT pos, CWnd* bar);
  // LOWORD(wp) the command or control id, HIWORD(wp) the notification, lp the control's handle.
  virtual BOOL OnCommand(WPARAM wp, LPARAM lp);
  virtual BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result);
  virtual void OnClose();
  virtual UINT OnGetDlgCode();
  virtual void OnCaptureChanged(CWnd* window);

 private:
  friend struct WindowAttachment;
  // Dispatches to the handlers; false when the message has none.
  bool DispatchToHandler(UINT message, WPARAM wp, LPARAM lp, LRESULT& result);

  // Marks the messages this object is handling as having lost their object.
  void ForgetHandledMessages();

  WNDPROC superProc_ = nullptr;
};
