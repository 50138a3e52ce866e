/*
 * Fills the message box from the fields its caller set, lays the controls out for the buttons and
 * text in use, and records which button closed it. The fields must be set before DoModal, because
 * OnInitDialog reads them once. Opening first places the buttons and then lets FitText push them
 * down; showing the box then picks the default button. The id and size arithmetic is left to the
 * functions of message_box_layout.
 */
#include "foundation/dialogs/message_box_dlg.h"

#include "foundation/dialogs/message_box_layout.h"
#include "platform/controls/control_styles.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_dc.h"

namespace {

// MoveWindow on a child takes the dialog's client coordinates, while GetWindowRect answers in
// screen coordinates, so the rectangle is converted before it is used for moving.
RECT ClientRectOf(CWnd* dialog, CWnd* item) {
  RECT r;
  item->GetWindowRect(&r);
  dialog->ScreenToClient(&r);
  return r;
}

}  // namespace

CMessageBoxDlg::CMessageBoxDlg(CWnd* owner) : CDialog(MessageBoxTemplate(), owner) {}

BOOL CMessageBoxDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(title);
  SetDlgItemText(IDC_MESSAGE_TEXT, MessageDisplayText(text));
  SetDlgItemText(IDOK, okCaption);
  CWnd* ok = GetDlgItem(IDOK);
  CWnd* button1 = GetDlgItem(IDC_MESSAGE_BUTTON1);
  CWnd* button2 = GetDlgItem(IDC_MESSAGE_BUTTON2);
  button1->SetWindowText(button1Caption);
  button1->ShowWindow(button1Caption.IsEmpty() ? SW_HIDE : SW_SHOW);
  button2->SetWindowText(button2Caption);
  button2->ShowWindow(button2Caption.IsEmpty() ? SW_HIDE : SW_SHOW);
  // Only this combination needs moving: with button 202 alone beside OK, the two are centred as a
  // pair. In the other combinations the places from the template stay.
  if (!button1Caption.IsEmpty() && button2Caption.IsEmpty()) {
    RECT client;
    GetClientRect(&client);
    RECT r1 = ClientRectOf(this, button1);
    RECT rOk = ClientRectOf(this, ok);
    int w = r1.right - r1.left;
    PairedButtons pair = PairButtons(client.right, w);
    button1->MoveWindow(pair.button1X, r1.top, w, r1.bottom - r1.top);
    ok->MoveWindow(pair.okX, r1.top, rOk.right - rOk.left, rOk.bottom - rOk.top);
  }
  if (!okEnabled) ok->EnableWindow(FALSE);
  // Comes after the pairing because FitText reads the buttons' current places and shifts them from
  // there.
  FitText();
  return TRUE;
}

// Grows the text area, the buttons' row and the box by what a long text needs, up to half the
// screen; the text area scrolls past that.
void CMessageBoxDlg::FitText() {
  CWnd* area = GetDlgItem(IDC_MESSAGE_TEXT);
  RECT box = ClientRectOf(this, area);
  int width = box.right - box.left;
  CClientDC dc(this);
  // A new device context does not carry the dialog's font, so it is selected first; otherwise the
  // measured height would not match the text shown.
  dc.SelectObject(GetFont() ? GetFont() : area->GetFont());
  // DT_CALCRECT draws nothing and only sets this rectangle's bottom to the height needed when
  // lines wrap at the area's width.
  RECT measured{0, 0, width, 0};
  dc.DrawText(MessageDisplayText(text).str(), &measured, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
  int height = box.bottom - box.top;
  int grown = MessageTextHeight(measured.bottom - measured.top, height,
                                GetSystemMetrics(SM_CYSCREEN) / 2);
  // Everything below the text moves by this one amount. With an area 60 high, a text of 200 and a
  // limit of 540, extra is 140: the buttons go down 140 and the frame grows by 140.
  int extra = grown - height;
  if (extra <= 0) return;
  area->MoveWindow(box.left, box.top, width, grown);
  for (int id : {IDOK, static_cast<int>(IDC_MESSAGE_BUTTON1), static_cast<int>(IDC_MESSAGE_BUTTON2)}) {
    CWnd* button = GetDlgItem(id);
    RECT r = ClientRectOf(this, button);
    button->MoveWindow(r.left, r.top + extra, r.right - r.left, r.bottom - r.top);
  }
  RECT frame;
  GetWindowRect(&frame);
  MoveWindow(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top + extra);
  CenterWindow();
}

void CMessageBoxDlg::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  if (!show) return;
  // A defaultButton outside 1 to 3 gives id 0, and the default button and focus are then left
  // alone.
  int id = MessageBoxDefaultButtonId(defaultButton);
  if (!id) return;
  SetDefID(static_cast<UINT>(id));
  GotoDlgCtrl(GetDlgItem(id));
}

BOOL CMessageBoxDlg::OnCommand(WPARAM wp, LPARAM lp) {
  int id = LOWORD(wp);
  // All three buttons close through OnOK, so callers must tell them apart by the result field,
  // which is set before closing. Other commands, Cancel among them, go to the base class and leave
  // result as it was.
  if (HIWORD(wp) == BN_CLICKED && MessageBoxResultOf(id)) {
    result = MessageBoxResultOf(id);
    OnOK();
    return TRUE;
  }
  return CDialog::OnCommand(wp, lp);
}

void ShowMessageBox(const char* title, const char* text, const char* okCaption, CWnd* owner) {
  CMessageBoxDlg box(owner);
  box.title = title;
  box.text = text;
  box.okCaption = okCaption;
  box.DoModal();
}
