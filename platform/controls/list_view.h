#pragma once
#include "platform/controls/image_list.h"
#include "platform/cstring.h"
#include "platform/gdi/geometry.h"
#include "platform/user/wnd.h"

// List views (class "SysListView32") in report form: rows of items under columns, each item
// with an image of the small image list, a value and a text a column. LVS_SINGLESEL lets one
// item be selected; LVS_NOCOLUMNHEADER hides the header. The parent hears by WM_NOTIFY:
// LVN_ITEMCHANGED (an NMLISTVIEW) whenever an item's selected or focused state changed, by the
// user or by the program; NM_CLICK and NM_DBLCLK (an NMITEMACTIVATE) for the user's clicks on an
// item; NM_SETFOCUS when the list takes the focus. Texts are UTF-8.
constexpr const char* WC_LISTVIEW = "SysListView32";

constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
constexpr DWORD LVS_NOSORTHEADER = 0x8000;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;
constexpr DWORD LVS_EX_FLATSB = 0x0100;

constexpr UINT LVIF_TEXT = 0x1;
constexpr UINT LVIF_IMAGE = 0x2;
constexpr UINT LVIF_PARAM = 0x4;
constexpr UINT LVIF_STATE = 0x8;
constexpr UINT LVIS_FOCUSED = 0x1;
constexpr UINT LVIS_SELECTED = 0x2;
constexpr UINT LVNI_ALL = 0x0;
constexpr UINT LVNI_FOCUSED = 0x1;
constexpr UINT LVNI_SELECTED = 0x2;
constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;

constexpr UINT LVCF_FMT = 0x1;
constexpr UINT LVCF_WIDTH = 0x2;
constexpr UINT LVCF_TEXT = 0x4;
constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;

// The fields mask names are read (insert, set) or written (get). A get copies at most
// cchTextMax - 1 bytes of text, whole characters.
struct LVITEM {
  UINT mask = 0;
  int iItem = 0;
  int iSubItem = 0;
  UINT state = 0;
  UINT stateMask = 0;
  char* pszText = nullptr;
  int cchTextMax = 0;
  int iImage = -1;
  LPARAM lParam = 0;
};

struct LVCOLUMN {
  UINT mask = 0;
  int fmt = LVCFMT_LEFT;
  int cx = 0;
  char* pszText = nullptr;
  int cchTextMax = 0;
};

constexpr UINT LVM_FIRST = 0x1000;
constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2;
constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;  // wp LVSIL_, lp HIMAGELIST; answers the one before
constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;  // wp the item after which (-1: from the start), LOWORD(lp) LVNI_
constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;
constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;  // wp the item (-1: every item), lp LVITEM* (state, stateMask)
constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;  // wp the item, lp the mask
constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;  // wp the mask, lp the styles
constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
constexpr UINT LVM_GETITEM = LVM_FIRST + 75;     // lp LVITEM*
constexpr UINT LVM_SETITEM = LVM_FIRST + 76;     // lp LVITEM* (a column's text, the image, value, state)
constexpr UINT LVM_INSERTITEM = LVM_FIRST + 77;  // lp LVITEM*; answers the index or -1
constexpr UINT LVM_GETCOLUMN = LVM_FIRST + 95;   // wp the column, lp LVCOLUMN*
constexpr UINT LVM_SETCOLUMN = LVM_FIRST + 96;
constexpr UINT LVM_INSERTCOLUMN = LVM_FIRST + 97;  // wp the place, lp LVCOLUMN*; answers the index or -1
constexpr UINT LVM_GETITEMTEXT = LVM_FIRST + 115;  // wp the item, lp LVITEM* (iSubItem, pszText)

constexpr UINT NM_CLICK = static_cast<UINT>(-2);
constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
constexpr UINT NM_SETFOCUS = static_cast<UINT>(-7);
constexpr UINT LVN_FIRST = static_cast<UINT>(-100);
constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;

struct NMLISTVIEW {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  POINT ptAction{};
  LPARAM lParam = 0;
};

struct NMITEMACTIVATE {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  POINT ptAction{};
  LPARAM lParam = 0;
};

class CListCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int InsertColumn(int column, const char* heading, int format = LVCFMT_LEFT, int width = -1);
  BOOL DeleteColumn(int column);
  int GetColumnWidth(int column) const;
  BOOL SetColumnWidth(int column, int width);
  int InsertItem(int index, const char* text, int image = -1);
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  BOOL SetItemText(int index, int column, const char* text);
  CString GetItemText(int index, int column) const;
  BOOL SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  BOOL SetItemState(int index, UINT state, UINT mask);
  UINT GetItemState(int index, UINT mask) const;
  int GetNextItem(int after, UINT flags) const;
  BOOL EnsureVisible(int index, BOOL partialOK);
  HIMAGELIST SetImageList(HIMAGELIST list, int which);
  DWORD SetExtendedStyle(DWORD styles);
};
