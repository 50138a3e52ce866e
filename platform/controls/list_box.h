#pragma once
#include "platform/controls/control_styles.h"
#include "platform/cstring.h"
#include "platform/user/wnd.h"

// List boxes (class "ListBox"). With LBS_NOTIFY the user's choice sends LBN_SELCHANGE and a double
// click LBN_DBLCLK; LBS_MULTIPLESEL and LBS_EXTENDEDSEL let several items be chosen.
class CListBox : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int AddString(const char* text);
  int InsertString(int index, const char* text);
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  int GetSel(int index) const;
  int SetSel(int index, BOOL select = TRUE);
  int GetSelCount() const;
  int GetTextLen(int index) const;
  void GetText(int index, CString& text) const;
  int FindString(int after, const char* text) const;
  int FindStringExact(int after, const char* text) const;
  int SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
};
