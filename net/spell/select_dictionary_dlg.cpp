/*
 * Lets the user pick one of the dictionaries that pass the filter. The caller sets dictionaries,
 * filter and code before DoModal; OnInitDialog narrows the list in place, so a row number is also
 * an index into it, which OnOK relies on. The list box must therefore keep the order of insertion.
 */
#include "net/spell/select_dictionary_dlg.h"

#include "net/spell/spell_checker.h"
#include "net/spell/spell_dialog_templates.h"
#include "platform/controls/control_styles.h"
#include "platform/controls/list_box.h"

CSelectDictionaryDlg::CSelectDictionaryDlg(const SpellChecker& checker, CWnd* parent)
    : CDialog(SelectDictionaryTemplate(), parent), checker_(checker) {}

BOOL CSelectDictionaryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  dictionaries = FilterDictionaries(dictionaries, filter);
  auto* list = static_cast<CListBox*>(GetDlgItem(IDC_DICTIONARY_LIST));
  for (const SpellDictionary& d : dictionaries) list->AddString(d.name);
  // Without a match the index is negative and no row is chosen.
  list->SetCurSel(FindDictionary(dictionaries, code));
  SetWindowText(checker_.Text("select-dictionary/title", "Spell"));
  SetDlgItemText(IDC_DICTIONARY_INFO, checker_.Text("select-dictionary/info",
                                                    "Select the language of the dictionary:"));
  SetDlgItemText(IDOK, checker_.Text("select-dictionary/button-ok", "OK"));
  SetDlgItemText(IDCANCEL, checker_.Text("select-dictionary/button-cancel", "Cancel"));
  return TRUE;
}

void CSelectDictionaryDlg::OnOK() {
  const int index = static_cast<CListBox*>(GetDlgItem(IDC_DICTIONARY_LIST))->GetCurSel();
  // GetCurSel gives -1 when no row is chosen; the code then stays as the caller set it.
  if (index >= 0 && index < static_cast<int>(dictionaries.size())) {
    code = dictionaries[index].code;
    code.MakeLower();
  }
  EndDialog(IDOK);
}

BOOL CSelectDictionaryDlg::OnCommand(WPARAM wp, LPARAM lp) {
  if (LOWORD(wp) == IDC_DICTIONARY_LIST) {
    // The first click has already chosen the row, so OnOK reads the right one.
    if (HIWORD(wp) == LBN_DBLCLK) OnOK();
    return TRUE;
  }
  return CDialog::OnCommand(wp, lp);
}
