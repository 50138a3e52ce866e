// CWnd's members over the handle calls.
#include "platform/gdi/font.h"
#include "platform/user/system_metrics.h"
#include "platform/user/wnd.h"

// Inside the class a plain name finds the member first, so the leading :: is what reaches the
// handle call of the same name, here and in the members below.
LRESULT CWnd::SendMessage(UINT message, WPARAM wp, LPARAM lp) {
  return ::SendMessage(m_hWnd, message, wp, lp);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wp, LPARAM lp) {
  return ::PostMessage(m_hWnd, message, wp, lp);
}
LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wp, LPARAM lp) {
  return ::SendMessage(::GetDlgItem(m_hWnd, id), message, wp, lp);
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
// Window styles are 32-bit values kept in a pointer-sized slot, so the narrowing loses nothing.
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(GetWindowLongPtr(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(GetWindowLongPtr(m_hWnd, GWL_EXSTYLE)); }

// Answers TRUE only when the style really changes; a dead window or an unchanged style gives
// FALSE.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  if (!IsWindow(m_hWnd)) return FALSE;
  DWORD style = GetStyle();
  // Removal comes first, so a bit named in both masks ends up set: style 6, remove 2, add 8 gives
  // 12.
  DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  SetWindowLongPtr(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(changed));
  return TRUE;
}

BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
void CWnd::SetWindowText(const char* text) { ::SetWindowText(m_hWnd, text); }

// Asks for the length first, then lets the handle call write straight into the string's own
// buffer.
void CWnd::GetWindowText(CString& text) const {
  int length = ::GetWindowTextLength(m_hWnd);
  // GetBuffer leaves room for the NUL beyond the length asked for, which is why length + 1 may be
  // passed as the buffer size.
  char* buffer = text.GetBuffer(length);
  ::GetWindowText(m_hWnd, buffer, length + 1);
  // Makes the string measure itself again up to the NUL; without it the string would not know its
  // new length.
  text.ReleaseBuffer();
}

CString CWnd::GetWindowText() const {
  CString text;
  GetWindowText(text);
  return text;
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
void CWnd::SetDlgItemText(int id, const char* text) { ::SetWindowText(::GetDlgItem(m_hWnd, id), text); }

int CWnd::GetDlgItemText(int id, CString& text) const {
  // Emptied first so that a missing item gives an empty text and 0, not what the caller had in the
  // string.
  text.Empty();
  if (CWnd* item = GetDlgItem(id)) item->GetWindowText(text);
  return text.GetLength();
}

void CWnd::GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::ClientToScreen(POINT* point) const { ::ClientToScreen(m_hWnd, point); }
void CWnd::ScreenToClient(POINT* point) const { ::ScreenToClient(m_hWnd, point); }

// Converts the two corners separately and writes the rectangle only after both are done.
void CWnd::ClientToScreen(RECT* rect) const {
  if (!rect) return;
  POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
  ::ClientToScreen(m_hWnd, &a);
  ::ClientToScreen(m_hWnd, &b);
  *rect = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::ScreenToClient(RECT* rect) const {
  if (!rect) return;
  POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
  ::ScreenToClient(m_hWnd, &a);
  ::ScreenToClient(m_hWnd, &b);
  *rect = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

// Turns edges into a size: {10, 20, 110, 70} moves to (10, 20) with width 100 and height 50. A
// null rectangle does nothing.
void CWnd::MoveWindow(const RECT* rect, BOOL repaint) {
  if (rect)
    ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                 repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags) {
  // A null insertAfter goes on as a null handle; whether it counts at all depends on the flags.
  return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, width, height,
                        flags);
}

// Centres over the alternate window, else over the parent, else over the screen. All the
// arithmetic is in screen coordinates.
void CWnd::CenterWindow(CWnd* alternate) {
  RECT own;
  if (!::GetWindowRect(m_hWnd, &own)) return;
  HWND other = alternate ? alternate->m_hWnd : ::GetParent(m_hWnd);
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (other) ::GetWindowRect(other, &area);
  int width = own.right - own.left;
  int height = own.bottom - own.top;
  // The middle of the area less half the window: an area from 100 to 500 and a width of 200 give
  // 100 + 200 - 100 = 200.
  POINT at{area.left + (area.right - area.left) / 2 - width / 2,
           area.top + (area.bottom - area.top) / 2 - height / 2};
  // A child is positioned in its parent's client coordinates, so the screen point must be
  // converted before the move.
  if (GetStyle() & WS_CHILD) ::ScreenToClient(::GetParent(m_hWnd), &at);
  ::SetWindowPos(m_hWnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }

// The message carries the CFont pointer itself, not a font handle. GetFont casts the answer back
// the same way, so whatever answers WM_GETFONT must return a CFont pointer or 0.
void CWnd::SetFont(CFont* font, BOOL redraw) {
  ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}

CFont* CWnd::GetFont() const { return reinterpret_cast<CFont*>(::SendMessage(m_hWnd, WM_GETFONT)); }

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(const RECT* rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::ValidateRect(const RECT* rect) { ::ValidateRect(m_hWnd, rect); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT milliseconds, TIMERPROC proc) {
  return ::SetTimer(m_hWnd, id, milliseconds, proc);
}
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

int CWnd::SetScrollPos(int bar, int pos, BOOL redraw) {
  return ::SetScrollPos(m_hWnd, bar, pos, redraw);
}
int CWnd::GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
void CWnd::SetScrollRange(int bar, int min, int max, BOOL redraw) {
  ::SetScrollRange(m_hWnd, bar, min, max, redraw);
}
void CWnd::GetScrollRange(int bar, int* min, int* max) const {
  ::GetScrollRange(m_hWnd, bar, min, max);
}
BOOL CWnd::SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw) {
  // The result reports only whether info was given; the value the handle call answers is dropped.
  return info ? (::SetScrollInfo(m_hWnd, bar, info, redraw), TRUE) : FALSE;
}
BOOL CWnd::GetScrollInfo(int bar, SCROLLINFO* info, UINT mask) const {
  if (!info) return FALSE;
  // Overwrites the caller's fMask, so the parts to fetch are chosen by the mask argument alone.
  info->fMask = mask;
  return ::GetScrollInfo(m_hWnd, bar, info);
}
void CWnd::ShowScrollBar(int bar, BOOL show) { ::ShowScrollBar(m_hWnd, bar, show); }
