/*
 * Runs the spell dialog as a walk over misspellings: OnInitDialog hands the constructor's list to
 * walk_, and ShowNext moves to the next one and fills the controls. The button handlers first tell
 * the walk what to do with the current word, then go on through OnIgnore, which ends the dialog
 * with IDOK once ShowNext finds nothing left. Choosing another dictionary checks the text again
 * and restarts the walk. The replacement field decides whether Change and Change All are enabled.
 */
#include "net/spell/spell_checker_dlg.h"

#include "net/spell/spell_checker.h"
#include "net/spell/spell_dialog_templates.h"
#include "net/spell/spell_target.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/control_styles.h"
#include "platform/controls/list_box.h"

// The misspellings wait in initial_ because the controls that show them do not exist before
// OnInitDialog. The range pointer is kept for a later check with another dictionary, so it must
// outlive the dialog when it is not null.
CSpellCheckerDlg::CSpellCheckerDlg(SpellChecker& checker, std::vector<Misspelling> misspellings,
                                   SpellRange* range, CWnd* parent)
    : CDialog(SpellCheckerTemplate(), parent),
      checker_(checker),
      initial_(std::move(misspellings)),
      walk_(checker.target, range),
      range_(range) {}

BOOL CSpellCheckerDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // 1. The dictionaries the filter lets through, the current one chosen.
  dictionaries = FilterDictionaries(dictionaries, filter);
  auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_SPELL_DICTIONARIES));
  // The template's combo box has no CBS_SORT, so an entry's position is also its index in
  // dictionaries. OnDictionaryChosen relies on that, which is why the list is filtered before the
  // box is filled.
  for (const SpellDictionary& d : dictionaries) combo->AddString(d.name);
  selectedDictionary_ = FindDictionary(dictionaries, code);
  // -1, when the current code is not among the offered ones, leaves the box without a choice, and
  // picking any entry then counts as a change.
  combo->SetCurSel(selectedDictionary_);
  // 2. The texts.
  const CString title = checker_.Text("spell-checker-dialog/title", "Spell Checker");
  SetWindowText(title);
  const struct {
    UINT id;
    const char* key;
    const char* english;
  } texts[] = {
      {IDC_SPELL_MISSPELLING_LABEL, "spell-checker-dialog/misspelling", "Misspelling"},
      {IDC_SPELL_REPLACE_LABEL, "spell-checker-dialog/replace", "Replace by"},
      {IDC_SPELL_LANG_LABEL, "spell-checker-dialog/lang", "Dictionary Language"},
      {IDC_SPELL_SUGGESTION_LABEL, "spell-checker-dialog/suggestion", "Suggestion"},
      {IDOK, "spell-checker-dialog/button-ignore", "Ignore"},
      {IDC_SPELL_IGNORE_ALL, "spell-checker-dialog/button-ignore-all", "Ignore All"},
      {IDC_SPELL_CHANGE, "spell-checker-dialog/button-change", "Change"},
      {IDC_SPELL_CHANGE_ALL, "spell-checker-dialog/button-change-all", "Change All"},
      {IDC_SPELL_ADD, "spell-checker-dialog/button-add", "Add"},
      {IDC_SPELL_CANCEL, "spell-checker-dialog/button-cancel", "Cancel"},
  };
  for (const auto& t : texts) SetDlgItemText(t.id, checker_.Text(t.key, t.english));
  // 3. The first misspelling.
  walk_.Start(std::move(initial_));
  // With nothing to show at the start the dialog stays open and says so in its title; later on,
  // running out of misspellings ends it.
  if (!ShowNext()) SetWindowText(title + " - Complete");
  // 4.
  if (!addEnabled) GetDlgItem(IDC_SPELL_ADD)->EnableWindow(FALSE);
  return TRUE;
}

CString CSpellCheckerDlg::ItemText(int id) const {
  CString text;
  GetDlgItemText(id, text);
  return text;
}

bool CSpellCheckerDlg::IsItemEnabled(int id) const {
  CWnd* item = GetDlgItem(id);
  return item && item->IsWindowEnabled();
}

// The controls are cleared before the walk moves, so that no old word or suggestion remains when
// nothing is left. The first suggestion becomes the proposed replacement. A word without
// suggestions leaves that field empty, and the Change buttons are then disabled until the user
// types something.
bool CSpellCheckerDlg::ShowNext() {
  auto* list = static_cast<CListBox*>(GetDlgItem(IDC_SPELL_SUGGESTIONS));
  list->ResetContent();
  SetDlgItemText(IDC_SPELL_WORD, "");
  SetDlgItemText(IDC_SPELL_REPLACEMENT, "");
  const bool shown = walk_.NextMisspelling();
  if (shown) {
    SetDlgItemText(IDC_SPELL_WORD, walk_.shownWord());
    const std::vector<CString>& suggestions = walk_.suggestions();
    if (!suggestions.empty()) SetDlgItemText(IDC_SPELL_REPLACEMENT, suggestions.front());
    for (const CString& s : suggestions) list->AddString(s);
  }
  UpdateChangeButtons();
  return shown;
}

void CSpellCheckerDlg::UpdateChangeButtons() {
  const BOOL enable = !ItemText(IDC_SPELL_REPLACEMENT).IsEmpty();
  GetDlgItem(IDC_SPELL_CHANGE)->EnableWindow(enable);
  GetDlgItem(IDC_SPELL_CHANGE_ALL)->EnableWindow(enable);
}

// The Ignore button has the id IDOK and is the default button, so Enter lands here. The base
// class's OnOK is not called, as it would close the dialog after the first word.
void CSpellCheckerDlg::OnOK() { OnIgnore(); }

void CSpellCheckerDlg::OnIgnore() {
  if (!ShowNext()) EndDialog(IDOK);
}

void CSpellCheckerDlg::OnIgnoreAll() {
  walk_.IgnoreAll(ItemText(IDC_SPELL_WORD).Trim());
  OnIgnore();
}

void CSpellCheckerDlg::OnChange() {
  walk_.Change(ItemText(IDC_SPELL_REPLACEMENT));
  OnIgnore();
}

void CSpellCheckerDlg::OnChangeAll() {
  // The pair must reach the walk before OnChange, which replaces the current occurrence and
  // already moves on to the next misspelling.
  walk_.AddChangeAll(ItemText(IDC_SPELL_WORD).Trim(), ItemText(IDC_SPELL_REPLACEMENT).Trim());
  OnChange();
}

void CSpellCheckerDlg::OnAdd() {
  const CString word = ItemText(IDC_SPELL_WORD);
  // A non-null word selects the add operation, so the other arguments stay empty. On 0 the failure
  // box has been shown and the word stays on display for another choice.
  if (checker_.CallSpellService(code, nullptr, nullptr, &word, nullptr, 0, 0, nullptr) == 0)
    return;
  checker_.ShowBox("spell-checker-dialog/title", "Spell",
                   checker_.Text("message-box/title-spell-add-complete", "Word added."));
  // The misspellings at hand were found before the word was added, so the walk is told to ignore
  // it from here on.
  OnIgnoreAll();
}

void CSpellCheckerDlg::OnSuggestionChosen() {
  auto* list = static_cast<CListBox*>(GetDlgItem(IDC_SPELL_SUGGESTIONS));
  const int index = list->GetCurSel();
  if (index < 0) return;
  CString text;
  list->GetText(index, text);
  // Choosing a suggestion only fills the field; the document is not changed until Change or Change
  // All.
  SetDlgItemText(IDC_SPELL_REPLACEMENT, text);
  UpdateChangeButtons();
}

void CSpellCheckerDlg::OnDictionaryChosen() {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_SPELL_DICTIONARIES));
  const int index = combo->GetCurSel();
  // Picking the current dictionary again would only repeat the same check; a negative index means
  // no choice.
  if (index < 0 || index == selectedDictionary_ ||
      index >= static_cast<int>(dictionaries.size()))
    return;
  // 1. Everything of the last check goes.
  selectedDictionary_ = index;
  const SpellDictionary& dictionary = dictionaries[index];
  code = dictionary.code;
  code.MakeLower();
  static_cast<CListBox*>(GetDlgItem(IDC_SPELL_SUGGESTIONS))->ResetContent();
  SetDlgItemText(IDC_SPELL_WORD, "");
  SetDlgItemText(IDC_SPELL_REPLACEMENT, "");
  UpdateChangeButtons();
  // The old misspellings belong to the previous dictionary. Emptying the walk now means that a
  // failed check leaves none of them behind.
  walk_.Start({});
  // 2.-4. The check again, with the new dictionary.
  std::vector<Misspelling> misspellings;
  checker_.ShowProcessing(true);
  // Null for both the word and the dictionary list makes this a check. range_ goes along again, so
  // a selection found by the first check limits this one too.
  const int result =
      checker_.CallSpellService(code, &misspellings, nullptr, nullptr, nullptr,
                                dictionary.stopCheckPercentErrors, dictionary.stopCheckWordMin,
                                range_);
  checker_.EndProcessing();
  // On -1 the caller goes on with code, already set to the new dictionary's above. On 0 the call
  // has shown its box and the dialog stays open with empty fields.
  if (result == -1) {
    dictionaryChanged = true;
    EndDialog(IDCANCEL);
  } else if (result == 1) {
    walk_.Start(std::move(misspellings));
    if (!ShowNext()) EndDialog(IDOK);
  }
}

// The control id is in the low word of wp and the notification in the high word. The ids listed
// here are finished with TRUE even for notifications that do nothing; IDOK is not listed and
// reaches OnOK through the base class.
BOOL CSpellCheckerDlg::OnCommand(WPARAM wp, LPARAM lp) {
  const UINT id = LOWORD(wp);
  const WORD notification = HIWORD(wp);
  switch (id) {
    case IDC_SPELL_IGNORE_ALL:
      if (notification == BN_CLICKED) OnIgnoreAll();
      return TRUE;
    case IDC_SPELL_CHANGE:
      // A disabled button does nothing, however it is reached.
      if (notification == BN_CLICKED && IsItemEnabled(IDC_SPELL_CHANGE)) OnChange();
      return TRUE;
    case IDC_SPELL_CHANGE_ALL:
      if (notification == BN_CLICKED && IsItemEnabled(IDC_SPELL_CHANGE_ALL)) OnChangeAll();
      return TRUE;
    case IDC_SPELL_ADD:
      if (notification == BN_CLICKED && IsItemEnabled(IDC_SPELL_ADD)) OnAdd();
      return TRUE;
    case IDC_SPELL_CANCEL:
      if (notification == BN_CLICKED) EndDialog(IDCANCEL);
      return TRUE;
    case IDC_SPELL_SUGGESTIONS:
      if (notification == LBN_SELCHANGE) OnSuggestionChosen();
      return TRUE;
    case IDC_SPELL_REPLACEMENT:
      if (notification == EN_CHANGE) UpdateChangeButtons();
      return TRUE;
    case IDC_SPELL_DICTIONARIES:
      if (notification == CBN_SELCHANGE) OnDictionaryChosen();
      return TRUE;
    default:
      return CDialog::OnCommand(wp, lp);
  }
}
