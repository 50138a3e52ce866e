/*
 * Runs the busy dialog from one timer: each tick either ends the dialog, when BusyTickResult gives
 * a code, or moves the block one step along its track. Localize must run before the dialog opens,
 * since the texts are put into the controls only at initialisation.
 */
#include "foundation/dialogs/progress_dlg.h"

#include "foundation/dialogs/busy_animation.h"
#include "foundation/localization.h"

CProgressDlg::CProgressDlg(CWnd* parent) : CDialog(BusyTemplate(), parent) {}

void CProgressDlg::Localize(const Localization* table) {
  title = table ? table->GetString("progress-dialog/title", "Searching...") : CString("Searching...");
  cancelCaption = table ? table->GetString("progress-dialog/button-cancel", "Cancel") : CString("Cancel");
}

BOOL CProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Counting starts afresh each time the dialog opens, so the minimum wait holds for a reused
  // object too; animationStep is kept.
  tickCount = 0;
  SetWindowText(title);
  SetDlgItemText(IDCANCEL, cancelCaption);
  SetTimer(kTimerId, kTimerPeriod);
  return TRUE;
}

void CProgressDlg::OnTimer(UINT_PTR id) {
  if (id != kTimerId) {
    CDialog::OnTimer(id);
    return;
  }
  ++tickCount;
  // A non-zero value is the code DoModal returns. That tick ends here without moving the block.
  if (int end = BusyTickResult(tickCount, job)) {
    EndDialog(end);
    return;
  }
  MoveBlock();
}

void CProgressDlg::MoveBlock() {
  CWnd* block = GetDlgItem(IDC_BUSY_BLOCK);
  CWnd* track = GetDlgItem(IDC_BUSY_TRACK);
  if (!block || !track) return;
  RECT b, t;
  block->GetWindowRect(&b);
  track->GetWindowRect(&t);
  // Only the track needs client coordinates, as it sets where the block goes; the block's own
  // rectangle gives just its width.
  ScreenToClient(&t);
  RECT at = BusyBlockRect(t, animationStep, b.right - b.left);
  block->MoveWindow(&at);
  block->Invalidate();
  block->UpdateWindow();
  animationStep = NextBusyStep(animationStep);
}

void CProgressDlg::OnDestroy() {
  KillTimer(kTimerId);
  CDialog::OnDestroy();
}
