#pragma once
#include "platform/cstring.h"
#include "platform/user/wnd.h"

class CDialog;

// Data exchange between a dialog's members and its controls (CDialog::UpdateData). Saving reads
// the controls; a value that does not convert fails the exchange and puts the focus on its
// control.
class CDataExchange {
 public:
  CDataExchange(CDialog* dialog, BOOL saveAndValidate)
      : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
  CDialog* m_pDlgWnd;
  BOOL m_bSaveAndValidate;
  bool failed = false;
  // The control's handle (null when the dialog has none with that id).
  HWND PrepareCtrl(int id);
  void Fail(HWND control);
};

void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, CString& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
// Attaches a member control object to the dialog's control with that id.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
