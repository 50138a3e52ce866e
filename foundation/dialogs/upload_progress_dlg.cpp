/*
 * Switches the upload dialog between a title with a progress bar and a bare status line.
 * UpdateMode does the switching, both at initialisation and whenever the user changes the
 * processing field while the dialog is open.
 */
#include "foundation/dialogs/upload_progress_dlg.h"

#include "foundation/localization.h"
#include "platform/dialogs/data_exchange.h"

namespace {

CString Localized(const Localization* table, const char* key, const char* english) {
  return table ? table->GetString(key, english) : CString(english);
}

}  // namespace

CUploadProgressDlg::CUploadProgressDlg(CWnd* parent) : CDialog(UploadProgressTemplate(), parent) {}

// Ties the progress member to the bar in the template; UpdateMode's calls on progress depend on
// it.
void CUploadProgressDlg::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_UPLOAD_BAR, progress); }

BOOL CUploadProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  UpdateMode();
  // Without a parent the dialog is centred on the screen.
  CenterWindow();
  return TRUE;
}

void CUploadProgressDlg::UpdateMode() {
  // Before the window exists there is nothing to change; OnInitDialog applies the mode later.
  if (!m_hWnd) return;
  CWnd* title = GetDlgItem(IDC_UPLOAD_TITLE);
  if (processing) {
    title->ShowWindow(SW_HIDE);
    progress.ShowWindow(SW_HIDE);
    SetDlgItemText(IDC_UPLOAD_STATUS, Localized(localization, "text/processing", "Processing..."));
    return;
  }
  // Back from processing, the title and the bar show again.
  title->ShowWindow(SW_SHOW);
  // The status line is not touched on this path, so it keeps its last text until SetStatusText
  // replaces it.
  progress.ShowWindow(SW_SHOW);
  progress.SetRange(0, 100);
  // With no table the title keeps the text it already has.
  if (localization) title->SetWindowText(localization->GetString("text/uploading", "Uploading files..."));
}

void CUploadProgressDlg::SetStatusText(const char* text) { SetDlgItemText(IDC_UPLOAD_STATUS, text); }
