// SpellChecker::OnSpellCheck: the Spell Check command from start to end.
#include "foundation/dialogs/message_box_dlg.h"
#include "foundation/dialogs/upload_progress_dlg.h"
#include "foundation/services/control_services.h"
#include "net/soap/service_messages.h"
#include "net/spell/select_dictionary_dlg.h"
#include "net/spell/spell_checker.h"
#include "net/spell/spell_checker_dlg.h"
#include "net/spell/spell_target.h"
#include "platform/user/wnd.h"

SpellChecker::SpellChecker(ControlServices* control, SpellTarget& target)
    : control(control), target(target) {}

// Defined here, where CUploadProgressDlg is a complete type, as destroying the owned dialog
// requires.
SpellChecker::~SpellChecker() = default;

CString SpellChecker::Text(const char* key, const char* defaultText) const {
  return ServiceText(control, key, defaultText);
}

void SpellChecker::ShowBox(const char* titleKey, const char* titleDefault,
                           const CString& text) const {
  ShowMessageBox(Text(titleKey, titleDefault), text, Text("message-box/button-ok", "OK"),
                 target.GetWindow());
}

void SpellChecker::ShowProcessing(bool show) {
  // The window is created by the first call that shows it; hiding before that does nothing, and
  // later calls only toggle it.
  if (!processing_) {
    if (!show) return;
    processing_ = std::make_unique<CUploadProgressDlg>(target.GetWindow());
    processing_->processing = 1;
    processing_->localization = control ? control->GetLocalization() : nullptr;
    if (!processing_->Create(target.GetWindow())) return;
  }
  processing_->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void SpellChecker::EndProcessing() {
  // The window goes before the object that owns it. With no window this does nothing, so it may be
  // called at any time.
  if (processing_) processing_->DestroyWindow();
  processing_.reset();
}

bool SpellChecker::RunDialog(std::vector<Misspelling> misspellings, CString& code,
                             SpellRange& range) {
  CSpellCheckerDlg dialog(*this, std::move(misspellings), &range, target.GetWindow());
  dialog.dictionaries = dictionaries;
  dialog.filter = control ? control->GetSpellCheckerLangFilter() : CString();
  dialog.code = code;
  dialog.addEnabled = addToDictionaryEnabled;
  const INT_PTR result = dialog.DoModal();
  // OK means the walk is finished. True is returned only for a dialog closed in another way after
  // its dictionary was changed, with the new code handed back in code.
  if (result == IDOK) {
    ShowBox("spell-checker-dialog/title", "Spell", Text("message-box/title-spell-complete", "Complete"));
  } else if (dialog.dictionaryChanged) {
    code = dialog.code;
    return true;
  }
  target.ClearSelection();
  target.Show();
  return false;
}

void SpellChecker::OnSpellCheck() {
  // 1.
  if (!control || control->GetSpellCheckerURL().IsEmpty()) {
    ShowBox("message-box/title-operation-failed", "Failed to upload file!",
            Text("message-box/no-service-url", "No URL."));
    return;
  }
  // The exits below the URL check go through this, so the progress window is gone before the
  // editing window, if there is one, gets the focus.
  auto finish = [this] {
    EndProcessing();
    if (CWnd* window = target.GetWindow()) window->SetFocus();
  };
  // 2.-3. The dictionaries, once for the window.
  if (!described) {
    addToDictionaryEnabled = false;
    ShowProcessing(false);
    // An empty code and no list for misspellings: this call only fetches the dictionaries and
    // whether words can be added. On failure described stays false, so the next command asks
    // again.
    if (CallSpellService(CString(), nullptr, &addToDictionaryEnabled, nullptr, &dictionaries, 0,
                         0, nullptr) == 1)
      described = true;
    if (!described) {
      finish();
      return;
    }
  }
  // 4.
  CString code = control->GetSpellCheckerLang();
  int stopCheckPercentErrors = SpellDictionary::kDefaultStopCheckPercentErrors;
  int stopCheckWordMin = SpellDictionary::kDefaultStopCheckWordMin;
  SpellRange range;
  bool checkAnyway = false;
  // 5.
  for (;;) {
    ShowProcessing(true);
    const int index = FindDictionary(dictionaries, code);
    // A code not in the list keeps the limits of the round before, or the defaults in the first
    // round.
    if (index >= 0) {
      stopCheckPercentErrors = dictionaries[index].stopCheckPercentErrors;
      stopCheckWordMin = dictionaries[index].stopCheckWordMin;
    }
    // Must follow the lookup, which would otherwise bring the dictionary's limits back. The flag
    // is not reset, so later rounds of this command run without limits too.
    if (checkAnyway) stopCheckPercentErrors = stopCheckWordMin = 0;
    std::vector<Misspelling> misspellings;
    int result = CallSpellService(code, &misspellings, nullptr, nullptr, nullptr,
                                  stopCheckPercentErrors, stopCheckWordMin, &range);
    // CollectText looks for a selection only while last is negative; 0 makes later rounds keep
    // what the first one found.
    if (range.last < 0) range.last = 0;
    if (result != -1) ShowProcessing(false);
    if (result == 0) break;
    if (result == 1) {
      if (misspellings.empty()) {
        ShowBox("spell-checker-dialog/title", "Spell",
                Text("message-box/title-spell-complete", "Complete"));
        break;
      }
      if (!RunDialog(std::move(misspellings), code, range)) break;
    }
    // The stop limit: another dictionary, or the same one checked without the limit.
    CSelectDictionaryDlg choice(*this, target.GetWindow());
    choice.dictionaries = dictionaries;
    choice.filter = control->GetSpellCheckerLangFilter();
    choice.code = code;
    if (choice.DoModal() != IDOK) break;
    // Compared without case because the dialog lower-cases its choice: "en-US" chosen again comes
    // back as "en-us" and must still count as the same dictionary.
    if (choice.code.CompareNoCase(code) == 0) checkAnyway = true;
    code = choice.code;
  }
  finish();
}
