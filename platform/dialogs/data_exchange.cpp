/*
 * Moves values between a dialog's controls and its variables, one control per call. The flag
 * m_bSaveAndValidate sets the direction: true reads the control into the variable, false writes
 * the variable to the control. A missing control makes a transfer function return with the
 * variable untouched.
 */
#include "platform/dialogs/data_exchange.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/controls/control_styles.h"
#include "platform/dialogs/dialog.h"

HWND CDataExchange::PrepareCtrl(int id) {
  return m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
}

void CDataExchange::Fail(HWND control) {
  // Records the failure in the exchange object; the DDX function itself returns normally, so the
  // outcome must be read from this flag.
  failed = true;
  if (control) ::SetFocus(control);
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate)
    CWnd::FromHandle(control)->GetWindowText(value);
  else
    ::SetWindowText(control, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
  HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (!dx->m_bSaveAndValidate) {
    CString text;
    text.Format("%d", value);
    ::SetWindowText(control, text);
    return;
  }
  CString text = CWnd::FromHandle(control)->GetWindowText();
  // Trailing blanks would otherwise stop strtol before the terminator and count as bad input.
  text.Trim();
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would reject
  // a good number.
  errno = 0;
  long parsed = std::strtol(text, &end, 10);
  // Empty text needs its own test, since strtol gives 0 with end at the terminator. "12x" fails
  // because end stops at the x. The INT limits matter where long is wider than int. On failure
  // value keeps its old content.
  if (text.IsEmpty() || *end || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) {
    dx->Fail(control);
    return;
  }
  value = static_cast<int>(parsed);
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate)
    value = static_cast<int>(::SendMessage(control, BM_GETCHECK));
  else
    ::SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value));
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate)
    index = static_cast<int>(::SendMessage(control, CB_GETCURSEL));
  else
    ::SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(index));
}

void DDX_CBString(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) {
    CWnd::FromHandle(control)->GetWindowText(value);
    return;
  }
  // The item that begins with the text is chosen; an editable box shows the text as well.
  if (::SendMessage(control, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                    reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR)
    ::SetWindowText(control, value);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
  HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate)
    index = static_cast<int>(::SendMessage(control, LB_GETCURSEL));
  else
    ::SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(index));
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // Attaching happens once, in whichever direction the first exchange runs; later exchanges find
  // the handle set and leave it alone.
  if (control.m_hWnd) return;
  control.SubclassDlgItem(static_cast<UINT>(id), dx->m_pDlgWnd);
}
