#pragma once
#include <string>
#include <vector>

#include "platform/cstring.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/dialog_template.h"

class Localization;

// 322: "Filename already exists".
constexpr UINT IDD_FILE_EXISTS = 322;
constexpr UINT IDC_FILE_EXISTS_NAME = 201;
constexpr UINT IDC_FILE_EXISTS_TEXT = 207;
constexpr UINT IDC_FILE_EXISTS_REPLACE = 223;
constexpr UINT IDC_FILE_EXISTS_RENAME = 224;
const DialogTemplate& FileExistsTemplate();

// The accepted types text split at every character of code 0 to 32 and at "," and ";", empty
// pieces left out.
std::vector<std::string> SplitAcceptedTypes(const CString& text);
// Whether the name may be stored under: not empty once trimmed; none of \ / : * ? " < > |; no
// device name (aux, prn, nul, com1-com9, lpt1-lpt9, any case; con is not among them); neither
// beginning nor ending with "."; its extension (empty without a ".") one of the types in any
// case, or the types hold "unknown" or "*". An empty list accepts nothing.
bool IsAcceptedUploadName(const CString& name, const std::vector<std::string>& types);

// Asks what to do when the library already holds an object of the name: replace it, or upload
// under another name, which must be one the library accepts. IDOK with the choice and the new
// name (trimmed), IDCANCEL otherwise.
class CFileExistsDialog : public CDialog {
 public:
  static constexpr int kReplace = 1;
  static constexpr int kRename = 2;

  explicit CFileExistsDialog(CWnd* parent = nullptr);

  const Localization* localization = nullptr;  // null keeps the template's texts
  CString fileName;
  int choice = kReplace;
  CString acceptedTypes;
  int replaceAllowed = 1;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;
  void OnShowWindow(BOOL show, UINT status) override;

 private:
  void Choose(int which);
  void Validate();

  std::vector<std::string> types_;
};
