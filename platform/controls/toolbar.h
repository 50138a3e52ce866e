#pragma once
#include "platform/controls/control_bars.h"
#include "platform/controls/image_list.h"
#include "platform/controls/tool_tips.h"
#include "platform/gdi/geometry.h"
#include "platform/user/wnd.h"

// Toolbars (class "ToolbarWindow32"): a row of buttons, each with a command id, an image of the
// toolbar's image list (the disabled list's image while it is disabled), a state and a style.
// A click sends WM_COMMAND (the command id, BN_CLICKED, the toolbar's handle) to the parent; a
// check button toggles its checked state first. Buttons are 23 by 22 pixels and separators 8
// pixels wide, laid out from the left; a hidden button takes no room. Adding, deleting, hiding
// or showing buttons sizes the toolbar's window to its buttons (a rebar then sizes it to its
// band). Tool tips: platform/controls/tool_tips.h.
constexpr const char* TOOLBARCLASSNAME = "ToolbarWindow32";

constexpr DWORD TBSTYLE_BUTTON = 0x00;
constexpr DWORD TBSTYLE_SEP = 0x01;
constexpr DWORD TBSTYLE_CHECK = 0x02;
constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr DWORD TBSTYLE_TRANSPARENT = 0x8000;

constexpr BYTE TBSTATE_CHECKED = 0x01;
constexpr BYTE TBSTATE_PRESSED = 0x02;
constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr BYTE TBSTATE_HIDDEN = 0x08;

struct TBBUTTON {
  int iBitmap = 0;  // image index; -1 none
  int idCommand = 0;
  BYTE fsState = 0;
  BYTE fsStyle = 0;
  DWORD_PTR dwData = 0;
  INT_PTR iString = 0;
};

// Messages. Answers: TRUE or FALSE for the changes; the queries answer nonzero when the state
// is set, 0 when not or for an unknown command; TB_GETSTATE answers -1 for an unknown command.
constexpr UINT TB_ENABLEBUTTON = WM_USER + 1;  // wp command, LOWORD(lp) enable
constexpr UINT TB_CHECKBUTTON = WM_USER + 2;   // wp command, LOWORD(lp) check
constexpr UINT TB_PRESSBUTTON = WM_USER + 3;
constexpr UINT TB_HIDEBUTTON = WM_USER + 4;
constexpr UINT TB_ISBUTTONENABLED = WM_USER + 9;  // wp command
constexpr UINT TB_ISBUTTONCHECKED = WM_USER + 10;
constexpr UINT TB_ISBUTTONPRESSED = WM_USER + 11;
constexpr UINT TB_ISBUTTONHIDDEN = WM_USER + 12;
constexpr UINT TB_SETSTATE = WM_USER + 17;  // wp command, LOWORD(lp) the state
constexpr UINT TB_GETSTATE = WM_USER + 18;
constexpr UINT TB_DELETEBUTTON = WM_USER + 22;   // wp index
constexpr UINT TB_GETBUTTON = WM_USER + 23;      // wp index, lp TBBUTTON*
constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
constexpr UINT TB_COMMANDTOINDEX = WM_USER + 25;  // answers -1 for an unknown command
constexpr UINT TB_GETITEMRECT = WM_USER + 29;     // wp index, lp RECT* (client coordinates)
constexpr UINT TB_BUTTONSTRUCTSIZE = WM_USER + 30;
constexpr UINT TB_AUTOSIZE = WM_USER + 33;
constexpr UINT TB_SETIMAGELIST = WM_USER + 48;  // lp HIMAGELIST; answers the one before
constexpr UINT TB_GETIMAGELIST = WM_USER + 49;
constexpr UINT TB_SETDISABLEDIMAGELIST = WM_USER + 54;
constexpr UINT TB_GETDISABLEDIMAGELIST = WM_USER + 55;
constexpr UINT TB_ADDBUTTONS = WM_USER + 68;  // wp count, lp TBBUTTON array

class CToolBarCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL AddButtons(int count, const TBBUTTON* buttons);
  BOOL DeleteButton(int index);
  int GetButtonCount() const;
  BOOL GetButton(int index, TBBUTTON* button) const;
  int CommandToIndex(UINT command) const;
  BOOL GetItemRect(int index, RECT* rect) const;
  BOOL CheckButton(int command, BOOL check = TRUE);
  BOOL EnableButton(int command, BOOL enable = TRUE);
  BOOL PressButton(int command, BOOL press = TRUE);
  BOOL HideButton(int command, BOOL hide = TRUE);
  BOOL IsButtonChecked(int command) const;
  BOOL IsButtonEnabled(int command) const;
  BOOL IsButtonPressed(int command) const;
  BOOL IsButtonHidden(int command) const;
  HIMAGELIST SetImageList(HIMAGELIST list);
  HIMAGELIST SetDisabledImageList(HIMAGELIST list);
};

// The framework's toolbar: the same window, made with the control-bar styles (CBRS_...) kept
// apart from the window's own styles.
class CToolBar : public CToolBarCtrl {
 public:
  BOOL CreateEx(CWnd* parent, DWORD toolbarStyle, DWORD style, CRect borders = CRect(0, 0, 0, 0),
                UINT id = AFX_IDW_TOOLBAR);
  CToolBarCtrl& GetToolBarCtrl() { return *this; }
  DWORD GetBarStyle() const { return barStyle_; }

 private:
  DWORD barStyle_ = 0;
};
