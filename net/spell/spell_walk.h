#pragma once
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "net/spell/spell_records.h"
#include "platform/cstring.h"

class SpellTarget;

// The spell dialog's walk through the misspellings of one check, without a window: the queue,
// the Ignore All and Change All lists, the offset shift and the checked range. The dialog shows
// what it finds and hands the buttons to it.
//
// Invariants: the queue is in ascending offset order; shift is the total length difference (in
// code points) of the replacements made so far, so a record's word now stands at its offset +
// shift; a known range's end has moved by the differences of the replacements inside it.
class SpellWalk {
 public:
  SpellWalk(SpellTarget& target, SpellRange* range) : target_(target), range_(range) {}

  // A new check's misspellings: the lists, the shift and what is shown start again.
  void Start(std::vector<Misspelling> misspellings);
  // Takes records from the queue until one is to be shown: a record whose word is not at its
  // place in the text, or is on the Ignore All list, is dropped; one on the Change All list is
  // replaced (where the edit check allows it, without asking) and dropped. Then the document is
  // shown again with the word selected. False when the queue ran out.
  bool NextMisspelling();

  // The word shown, its suggestions and where it stands now.
  bool HasShown() const { return hasShown_; }
  const CString& shownWord() const { return shown_.word; }
  const std::vector<CString>& suggestions() const { return suggestions_; }
  long long position() const { return position_; }
  long long shift() const { return shift_; }

  void IgnoreAll(const CString& word);
  // Replaces the shown word when the edit check allows it (its lock message shown otherwise).
  bool Change(const CString& replacement);
  // The pair joins the Change All lists (a word listed before keeps its first replacement).
  void AddChangeAll(const CString& word, const CString& replacement);

 private:
  bool Replace(const CString& replacement, bool showLockMessage, bool layout);

  SpellTarget& target_;
  SpellRange* range_;
  std::deque<Misspelling> queue_;
  std::unordered_set<std::string> ignoreAll_;
  std::unordered_map<std::string, CString> changeAll_;
  long long shift_ = 0;
  long long position_ = 0;
  Misspelling shown_;
  bool hasShown_ = false;
  std::vector<CString> suggestions_;
  bool changed_ = false;  // since the last undo step
};

// The suggestion text split at ",", each trimmed, empty ones left out.
std::vector<CString> SplitSuggestions(const CString& text);
