#pragma once
#include "platform/gdi/geometry.h"
#include "platform/user/wnd.h"

// Tab controls (class "SysTabControl32"): a row of tabs over a framed area in which the
// parent shows the controls of the chosen tab. The user's choice sends TCN_SELCHANGING and then
// TCN_SELCHANGE to the parent by WM_NOTIFY; choosing by TCM_SETCURSEL tells no one. Texts are
// UTF-8.
constexpr const char* WC_TABCONTROL = "SysTabControl32";

constexpr UINT TCIF_TEXT = 0x1;
constexpr UINT TCIF_PARAM = 0x8;

struct TCITEM {
  UINT mask = 0;
  char* pszText = nullptr;  // a get copies at most cchTextMax - 1 bytes, whole characters
  int cchTextMax = 0;
  LPARAM lParam = 0;
};

constexpr UINT TCM_FIRST = 0x1300;
constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;  // answers the tab before, -1 for an index outside
constexpr UINT TCM_ADJUSTRECT = TCM_FIRST + 40;  // wp FALSE: the window's rectangle to the area's
constexpr UINT TCM_GETITEM = TCM_FIRST + 60;     // wp the tab, lp TCITEM*
constexpr UINT TCM_SETITEM = TCM_FIRST + 61;
constexpr UINT TCM_INSERTITEM = TCM_FIRST + 62;  // wp the place, lp TCITEM*; answers the index or -1

constexpr UINT TCN_FIRST = static_cast<UINT>(-550);
constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;

class CTabCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int InsertItem(int index, const char* text);
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  BOOL GetItem(int index, TCITEM* item) const;
  BOOL SetItem(int index, const TCITEM* item);
  // larger FALSE: the display area inside a window rectangle; TRUE: the window rectangle around
  // a display area (both in the same coordinates).
  void AdjustRect(BOOL larger, RECT* rect);
};
