#pragma once
#include "platform/controls/combo_box.h"
#include "platform/controls/image_list.h"

// Extended combo boxes (class "ComboBoxEx32"): a combo box whose items have an image of the
// box's image list, an image while selected, an indent (10 pixels a step, in the list) and a
// value. The box's notifications (CBN_SELCHANGE, CBN_DROPDOWN, CBN_CLOSEUP) first reach the box
// itself as WM_COMMAND from its own id, so an object attached to it sees them (and may set the
// dropped width at CBN_DROPDOWN), then its parent. The box's height is that of its selection
// field; the height it is made with is the list's. WS_EX_RIGHT aligns the items' texts right.
constexpr const char* WC_COMBOBOXEX = "ComboBoxEx32";

constexpr UINT CBEIF_TEXT = 0x01;
constexpr UINT CBEIF_IMAGE = 0x02;
constexpr UINT CBEIF_SELECTEDIMAGE = 0x04;
constexpr UINT CBEIF_OVERLAY = 0x08;
constexpr UINT CBEIF_INDENT = 0x10;
constexpr UINT CBEIF_LPARAM = 0x20;

// The fields mask names are read (insert, set) or written (get). iItem -1 inserts at the end.
struct COMBOBOXEXITEM {
  UINT mask = 0;
  INT_PTR iItem = 0;
  char* pszText = nullptr;  // UTF-8; get copies at most cchTextMax - 1 bytes, whole characters
  int cchTextMax = 0;
  int iImage = -1;
  int iSelectedImage = -1;
  int iOverlay = -1;
  int iIndent = 0;
  LPARAM lParam = 0;
};

constexpr UINT CBEM_SETIMAGELIST = WM_USER + 2;  // lp HIMAGELIST; answers the one before
constexpr UINT CBEM_GETIMAGELIST = WM_USER + 3;
constexpr UINT CBEM_DELETEITEM = CB_DELETESTRING;
constexpr UINT CBEM_INSERTITEM = WM_USER + 11;  // lp COMBOBOXEXITEM*; answers the index or -1
constexpr UINT CBEM_SETITEM = WM_USER + 12;
constexpr UINT CBEM_GETITEM = WM_USER + 13;

class CComboBoxEx : public CComboBox {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int InsertItem(const COMBOBOXEXITEM* item);
  int DeleteItem(int index);
  BOOL GetItem(COMBOBOXEXITEM* item) const;
  BOOL SetItem(const COMBOBOXEXITEM* item);
  HIMAGELIST SetImageList(HIMAGELIST list);
  HIMAGELIST GetImageList() const;
};
