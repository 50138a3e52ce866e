#pragma once
#include <vector>

#include "net/spell/spell_records.h"
#include "platform/cstring.h"
#include "platform/dialogs/dialog.h"

class SpellChecker;

// The dictionary choice (template 280), offered when the service reached its stop limit: the
// dictionaries the filter lets through, the current one chosen. IDOK with the chosen code
// (lower-cased) in code, IDCANCEL otherwise; OK without a choice keeps the code.
class CSelectDictionaryDlg : public CDialog {
 public:
  CSelectDictionaryDlg(const SpellChecker& checker, CWnd* parent = nullptr);

  std::vector<SpellDictionary> dictionaries;
  CString filter;
  CString code;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;

 private:
  const SpellChecker& checker_;
};
