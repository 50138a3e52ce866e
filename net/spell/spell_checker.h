#pragma once
#include <memory>
#include <vector>

#include "net/spell/spell_records.h"
#include "platform/cstring.h"

class ControlServices;
class CUploadProgressDlg;
class SpellTarget;

// The editing window's spell checker: the client of the spell service at SpellCheckerURL and
// the Spell Check command. The window owns one for its life; the dictionaries are described once
// (by the first Spell Check whose describe call succeeds) and kept.
class SpellChecker {
 public:
  // The idle limit of every call.
  static constexpr int kTimeoutMs = 60000;
  // The command id of Spell Check (the toolbar's "spellchecker" button).
  static constexpr unsigned kCommandId = 32844;

  SpellChecker(ControlServices* control, SpellTarget& target);
  ~SpellChecker();
  SpellChecker(const SpellChecker&) = delete;
  SpellChecker& operator=(const SpellChecker&) = delete;

  ControlServices* control;  // may be null: no service, the English texts
  SpellTarget& target;
  std::vector<SpellDictionary> dictionaries;
  bool described = false;
  bool addToDictionaryEnabled = false;

  // One call of the service; the mode follows from the arguments: a word adds it to the custom
  // dictionary, else a dictionary list asks for the description (into it and *addEnabled), else
  // the target's text (outside a known range blanked) is checked into misspellings. 1 success,
  // 0 a failure (its box shown), -1 the service reached its stop limit (check only; no box).
  int CallSpellService(const CString& code, std::vector<Misspelling>* misspellings,
                       bool* addEnabled, const CString* word,
                       std::vector<SpellDictionary>* dictionaryList, int stopCheckPercentErrors,
                       int stopCheckWordMin, SpellRange* range);

  // The Spell Check command: describes the dictionaries when not yet done, then checks, shows
  // the misspellings in the spell dialog and offers the dictionary choice when the service
  // stops at its limit, until the check is done or given up.
  void OnSpellCheck();

  // The localised text of the key, or the English default.
  CString Text(const char* key, const char* defaultText) const;
  // A box titled by the key (or its default) with the text and OK.
  void ShowBox(const char* titleKey, const char* titleDefault, const CString& text) const;
  // The processing window shown (made first when there is none) or hidden; EndProcessing
  // destroys it.
  void ShowProcessing(bool show);
  void EndProcessing();

 private:
  // The spell dialog over the misspellings; true when it ended because another dictionary
  // reached the stop limit (code is then that dictionary's), so that the command goes on as
  // for the limit.
  bool RunDialog(std::vector<Misspelling> misspellings, CString& code, SpellRange& range);

  std::unique_ptr<CUploadProgressDlg> processing_;
};
