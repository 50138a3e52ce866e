#pragma once
#include "platform/gdi/dc.h"
#include "platform/user/wnd.h"

// Device contexts on a window's client area. Both draw into the window's pixels; the widget shows
// what changed.

struct PAINTSTRUCT {
  BOOL fErase = FALSE;  // the background still needs erasing
  RECT rcPaint;         // the bounds of the area to paint, client coordinates
};

// Drawing outside WM_PAINT (GetDC / CClientDC).
class CClientDC : public CWindowDC {
 public:
  explicit CClientDC(CWnd* window);
  explicit CClientDC(HWND window);
};

// Drawing in a WM_PAINT handler: takes the invalid region, clips drawing to it (not to its
// bounds) and validates it, erasing first through WM_ERASEBKGND when that was asked.
class CPaintDC : public CWindowDC {
 public:
  explicit CPaintDC(CWnd* window);
  explicit CPaintDC(HWND window);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps;
};
