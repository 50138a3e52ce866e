#pragma once
#include "platform/controls/control_styles.h"
#include "platform/user/wnd.h"

// Push buttons, check boxes, radio buttons and group boxes (class "Button"). A click sends
// WM_COMMAND with BN_CLICKED to the parent; an automatic check box or radio button changes its
// state first, a plain one leaves that to its parent. Radio buttons of one parent form one group.
class CButton : public CWnd {
 public:
  BOOL Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetCheck() const;
  void SetCheck(int check);
  UINT GetButtonStyle() const;
  // BS_DEFPUSHBUTTON makes a push button its dialog's default one.
  void SetButtonStyle(UINT style, BOOL redraw = TRUE);
  void Click();
};
