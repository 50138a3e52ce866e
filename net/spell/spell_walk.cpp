#include "net/spell/spell_walk.h"

#include <algorithm>

#include "foundation/text_helpers.h"
#include "net/spell/spell_target.h"
#include "net/spell/spell_text.h"

std::vector<CString> SplitSuggestions(const CString& text) {
  std::vector<CString> out;
  std::string_view rest = text.str();
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    std::string_view item = TrimBlanks(rest.substr(0, comma));
    if (!item.empty()) out.emplace_back(item);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return out;
}

void SpellWalk::Start(std::vector<Misspelling> misspellings) {
  // In text order, so that the shift of the replacements before a word is known when it comes;
  // an answer out of order would otherwise place its words by the wrong shift.
  std::stable_sort(misspellings.begin(), misspellings.end(),
                   [](const Misspelling& a, const Misspelling& b) { return a.offset < b.offset; });
  queue_.assign(std::make_move_iterator(misspellings.begin()),
                std::make_move_iterator(misspellings.end()));
  ignoreAll_.clear();
  changeAll_.clear();
  shift_ = position_ = 0;
  hasShown_ = false;
  suggestions_.clear();
}

bool SpellWalk::Replace(const CString& replacement, bool showLockMessage, bool layout) {
  const long long placed = target_.ReplaceSelection(replacement, showLockMessage, layout);
  if (placed < 0) return false;
  const long long difference = placed - CountCodePoints(shown_.word.str());
  shift_ += difference;
  if (range_ && range_->IsKnown() && position_ >= range_->first) range_->last += difference;
  changed_ = true;
  return true;
}

bool SpellWalk::NextMisspelling() {
  hasShown_ = false;
  suggestions_.clear();
  while (!queue_.empty()) {
    shown_ = std::move(queue_.front());
    queue_.pop_front();
    if (ignoreAll_.count(shown_.word.str())) continue;
    position_ = shown_.offset + shift_;
    // A word that is not where the service says is passed over: selecting there would change
    // other text.
    if (shown_.offset < 0 || !target_.SelectWord(position_, shown_.word)) continue;
    if (auto pair = changeAll_.find(shown_.word.str()); pair != changeAll_.end()) {
      // A locked word stays as it is, without a box for each of its occurrences.
      Replace(pair->second, false, false);
      continue;
    }
    suggestions_ = SplitSuggestions(shown_.suggestions);
    hasShown_ = true;
    break;
  }
  if (!hasShown_) target_.ClearSelection();
  if (changed_) target_.EndChanges();
  changed_ = false;
  target_.Show();
  return hasShown_;
}

void SpellWalk::IgnoreAll(const CString& word) { ignoreAll_.insert(word.str()); }

bool SpellWalk::Change(const CString& replacement) {
  // The view may have been laid out again while the word was shown: it is found again first.
  return hasShown_ && target_.SelectWord(position_, shown_.word) &&
         Replace(replacement, true, true);
}

void SpellWalk::AddChangeAll(const CString& word, const CString& replacement) {
  changeAll_.emplace(word.str(), replacement);
}
