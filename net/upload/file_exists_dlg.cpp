/*
 * Asks whether an upload replaces the object of the same name or goes in under another one, and
 * checks such a name. OnInitDialog splits the accepted types and fills the controls; after that
 * Choose keeps the choice, the radio buttons, the edit and OK in step. While Rename is chosen,
 * Validate enables or disables OK after a change of the text, and OnOK relies on that state
 * instead of checking the name again.
 */
#include "net/upload/file_exists_dlg.h"

#include "foundation/localization.h"
#include "foundation/text_helpers.h"
#include "platform/controls/button.h"
#include "platform/controls/control_styles.h"
#include "platform/text_encoding.h"
#include "platform/user/window_styles.h"

const DialogTemplate& FileExistsTemplate() {
  constexpr DWORD kModalFrame = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  // Built on the first call and kept, so the returned reference stays valid after the function
  // ends.
  static const DialogTemplate t{
      IDD_FILE_EXISTS, kModalFrame, 0, 214, 97, "File exists", "MS Sans Serif", 8,
      {
          {IDC_FILE_EXISTS_TEXT, WC_STATIC, "Filename already exists:", WS_VISIBLE | SS_LEFT, 7, 7,
           200, 16},
          {IDC_FILE_EXISTS_REPLACE, WC_BUTTON, "Replace",
           WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 7, 28, 160, 10},
          {IDC_FILE_EXISTS_RENAME, WC_BUTTON, "Rename uploaded file",
           WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON, 7, 42, 160, 10},
          {IDC_FILE_EXISTS_NAME, WC_EDIT, "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL,
           20, 56, 187, 12},
          {IDOK, WC_BUTTON, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 53, 76, 50, 14},
          {IDCANCEL, WC_BUTTON, "Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 111, 76, 50, 14},
      }};
  return t;
}

std::vector<std::string> SplitAcceptedTypes(const CString& text) {
  std::vector<std::string> out;
  std::string piece;
  for (const char c : text.str()) {
    // The cast keeps bytes of 128 and up, which are negative where char is signed, from counting
    // as blanks.
    if (static_cast<unsigned char>(c) <= 32 || c == ',' || c == ';') {
      // A moved-from string has no promised content, hence the clear after it. "jpg, png;gif"
      // gives jpg, png and gif: the blank after the comma finds piece empty and adds nothing.
      if (!piece.empty()) out.push_back(std::move(piece));
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) out.push_back(std::move(piece));
  return out;
}

bool IsAcceptedUploadName(const CString& name, const std::vector<std::string>& types) {
  // Trimmed for the check only: a caller that stores the name has to trim it itself, as OnOK does.
  const std::string_view text = TrimBlanks(name.str());
  if (text.empty() || text.find_first_of("\\/:*?\"<>|") != std::string_view::npos) return false;
  static const char* const kDevices[] = {"aux",  "prn",  "nul",  "com1", "com2", "com3", "com4",
                                         "com5", "com6", "com7", "com8", "com9", "lpt1", "lpt2",
                                         "lpt3", "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"};
  for (const char* device : kDevices)
    if (AsciiEqualsNoCase(text, device)) return false;
  if (text.front() == '.' || text.back() == '.') return false;
  const size_t dot = text.rfind('.');
  // Only the part after the last dot counts: archive.tar.gz has the extension gz.
  // SplitAcceptedTypes leaves no empty type, so with its lists a name without a dot passes only
  // through "*" or "unknown".
  const std::string_view extension = dot == std::string_view::npos ? "" : text.substr(dot + 1);
  for (const std::string& type : types)
    if (type == "*" || AsciiEqualsNoCase(type, "unknown") || AsciiEqualsNoCase(type, extension))
      return true;
  return false;
}

CFileExistsDialog::CFileExistsDialog(CWnd* parent) : CDialog(FileExistsTemplate(), parent) {}

BOOL CFileExistsDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // Needed before Choose(kRename), whose Validate reads types_.
  types_ = SplitAcceptedTypes(acceptedTypes);
  if (localization) {
    const Localization& l = *localization;
    SetDlgItemText(IDOK, l.GetString("file-exist-dialog/button-ok", "OK"));
    SetDlgItemText(IDCANCEL, l.GetString("file-exist-dialog/button-cancel", "Cancel"));
    SetDlgItemText(IDC_FILE_EXISTS_REPLACE, l.GetString("file-exist-dialog/radio-replace", "Replace"));
    SetDlgItemText(IDC_FILE_EXISTS_RENAME, l.GetString("file-exist-dialog/radio-rename", "Rename"));
    SetWindowText(l.GetString("file-exist-dialog/title", "Filename already exists"));
    SetDlgItemText(IDC_FILE_EXISTS_TEXT,
                   l.GetString("file-exist-dialog/file-exist", "Filename already exists") + ": " +
                       fileName);
  }
  // Filled before Choose, since Validate takes the name from the edit.
  SetDlgItemText(IDC_FILE_EXISTS_NAME, fileName);
  // Sets the choice anew, whatever the caller left in it; Rename takes over below when replacing
  // is not allowed.
  Choose(kReplace);
  if (!replaceAllowed) {
    GetDlgItem(IDC_FILE_EXISTS_REPLACE)->EnableWindow(FALSE);
    Choose(kRename);
  }
  return TRUE;
}

void CFileExistsDialog::Choose(int which) {
  choice = which;
  // Both buttons are set here because OnInitDialog calls Choose without a click.
  static_cast<CButton*>(GetDlgItem(IDC_FILE_EXISTS_REPLACE))->SetCheck(which == kReplace);
  static_cast<CButton*>(GetDlgItem(IDC_FILE_EXISTS_RENAME))->SetCheck(which == kRename);
  CWnd* edit = GetDlgItem(IDC_FILE_EXISTS_NAME);
  edit->EnableWindow(which == kRename);
  if (which == kReplace) {
    // Replacing keeps the present name, so the edit's text does not matter and OK is enabled
    // without a check.
    GetDlgItem(IDOK)->EnableWindow(TRUE);
    return;
  }
  Validate();
  // Comes after the edit was enabled, as a disabled window cannot take the keyboard focus.
  edit->SetFocus();
}

void CFileExistsDialog::Validate() {
  CString name;
  GetDlgItemText(IDC_FILE_EXISTS_NAME, name);
  GetDlgItem(IDOK)->EnableWindow(IsAcceptedUploadName(name, types_));
}

void CFileExistsDialog::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  if (show) GetDlgItem(IDC_FILE_EXISTS_NAME)->SetFocus();
}

void CFileExistsDialog::OnOK() {
  // OK stays without effect while it is disabled, however it is reached.
  if (!GetDlgItem(IDOK)->IsWindowEnabled()) return;
  CString name;
  GetDlgItemText(IDC_FILE_EXISTS_NAME, name);
  fileName = name.Trim();
  EndDialog(IDOK);
}

BOOL CFileExistsDialog::OnCommand(WPARAM wp, LPARAM lp) {
  switch (LOWORD(wp)) {
    case IDC_FILE_EXISTS_REPLACE:
      // A click notification for the disabled button is ignored, so it cannot bring back a choice
      // that replaceAllowed rules out.
      if (HIWORD(wp) == BN_CLICKED && GetDlgItem(IDC_FILE_EXISTS_REPLACE)->IsWindowEnabled())
        Choose(kReplace);
      return TRUE;
    case IDC_FILE_EXISTS_RENAME:
      if (HIWORD(wp) == BN_CLICKED) Choose(kRename);
      return TRUE;
    case IDC_FILE_EXISTS_NAME:
      if (HIWORD(wp) == EN_CHANGE) Validate();
      return TRUE;
    default:
      return CDialog::OnCommand(wp, lp);
  }
}
