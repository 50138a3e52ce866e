#pragma once
#include "platform/controls/control_styles.h"
#include "platform/cstring.h"
#include "platform/user/wnd.h"

// Combo boxes (class "ComboBox"): a drop-down list (CBS_DROPDOWNLIST) or an editable field with a
// list (CBS_DROPDOWN). The user's choice sends CBN_SELCHANGE; opening the list sends CBN_DROPDOWN
// first (the list's width may be set then), closing it CBN_CLOSEUP.
class CComboBox : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int AddString(const char* text);
  int InsertString(int index, const char* text);
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  int GetLBTextLen(int index) const;
  void GetLBText(int index, CString& text) const;
  int FindString(int after, const char* text) const;
  int FindStringExact(int after, const char* text) const;
  int SelectString(int after, const char* text);
  int SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  int SetDroppedWidth(UINT width);
  int GetDroppedWidth() const;
};
