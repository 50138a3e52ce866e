#pragma once
#include "platform/controls/control_styles.h"
#include "platform/user/wnd.h"

class CBitmap;

// Static texts and pictures (class "Static"). Text is shown as it stands (no mnemonics) and, but
// for SS_LEFTNOWORDWRAP, wrapped at words; with WS_VSCROLL a text that does not fit (taller than
// the control, or a word wider) scrolls as far as it needs.
// SS_BITMAP and SS_ICON show the picture STM_SETIMAGE gives (copied at once) and take its size.
class CStatic : public CWnd {
 public:
  BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Answers the picture set before.
  CBitmap* SetBitmap(CBitmap* bitmap);
  CBitmap* GetBitmap() const;
};
