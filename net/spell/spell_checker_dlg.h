#pragma once
#include <vector>

#include "net/spell/spell_records.h"
#include "net/spell/spell_walk.h"
#include "platform/cstring.h"
#include "platform/dialogs/dialog.h"

class SpellChecker;

// The spell dialog (template 277): shows the misspellings one at a time, selected in the
// document, with their suggestions, and takes Ignore, Ignore All, Change, Change All, Add and
// the choice of another dictionary (which checks again). It ends with IDOK when every
// misspelling is done, IDCANCEL when cancelled, or when another dictionary reached the service's
// stop limit: then dictionaryChanged is set and code holds that dictionary's code.
class CSpellCheckerDlg : public CDialog {
 public:
  CSpellCheckerDlg(SpellChecker& checker, std::vector<Misspelling> misspellings,
                   SpellRange* range, CWnd* parent = nullptr);

  // In: the window's dictionaries (reduced to the filtered ones at start), the filter, the
  // current code and the add flag.
  std::vector<SpellDictionary> dictionaries;
  CString filter;
  CString code;
  bool addEnabled = false;
  bool dictionaryChanged = false;

  const SpellWalk& walk() const { return walk_; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;  // Ignore
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;

 private:
  // The next misspelling into the controls; false when none is left.
  bool ShowNext();
  void OnIgnore();
  void OnIgnoreAll();
  void OnChange();
  void OnChangeAll();
  void OnAdd();
  void OnSuggestionChosen();
  void UpdateChangeButtons();
  void OnDictionaryChosen();
  CString ItemText(int id) const;
  bool IsItemEnabled(int id) const;

  SpellChecker& checker_;
  std::vector<Misspelling> initial_;
  SpellWalk walk_;
  SpellRange* range_;
  int selectedDictionary_ = -1;
};
