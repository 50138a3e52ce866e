#pragma once
// A spell target over a plain UTF-8 text, for the spell client's and dialog's tests: a selection
// in code points, byte ranges that refuse changes, and a record of what was asked of it.
#include <string>
#include <utility>
#include <vector>

#include "net/spell/spell_records.h"
#include "net/spell/spell_target.h"
#include "net/spell/spell_text.h"

class TextTarget : public SpellTarget {
 public:
  explicit TextTarget(std::string text) : text(std::move(text)) {}

  std::string text;
  // The user's selection before the check, in code points; none while first is negative.
  SpellRange userSelection;
  // Byte ranges [first, last) of the text that the edit check refuses.
  std::vector<std::pair<size_t, size_t>> locked;
  // The selection the spell dialog made: byte start and length; start npos for none.
  size_t selectedAt = std::string::npos;
  size_t selectedLength = 0;
  int lockMessages = 0;
  int undoSteps = 0;
  int shows = 0;
  int layouts = 0;

  // Locks every occurrence of the word.
  void Lock(const std::string& word) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
      locked.emplace_back(at, at + word.size());
  }
  std::string Selected() const {
    return selectedAt == std::string::npos ? "" : text.substr(selectedAt, selectedLength);
  }

  std::string CollectText(SpellRange* selection) override {
    if (selection && selection->last < 0 && userSelection.first >= 0) *selection = userSelection;
    return text;
  }
  bool SelectWord(long long offset, const CString& word) override {
    ClearSelection();
    const size_t at = BytePositionOf(text, offset);
    if (at == std::string::npos || text.compare(at, word.GetLength(), word.str()) != 0) return false;
    selectedAt = at;
    selectedLength = static_cast<size_t>(word.GetLength());
    return true;
  }
  long long ReplaceSelection(const CString& replacement, bool showLockMessage,
                             bool layout) override {
    if (selectedAt == std::string::npos) return -1;
    for (const auto& [first, last] : locked) {
      if (first < selectedAt + selectedLength && selectedAt < last) {
        if (showLockMessage) ++lockMessages;
        return -1;
      }
    }
    text.replace(selectedAt, selectedLength, replacement.str());
    const long long difference =
        static_cast<long long>(replacement.GetLength()) - static_cast<long long>(selectedLength);
    for (auto& [first, last] : locked) {
      if (first >= selectedAt + selectedLength) {
        first = static_cast<size_t>(static_cast<long long>(first) + difference);
        last = static_cast<size_t>(static_cast<long long>(last) + difference);
      }
    }
    selectedLength = static_cast<size_t>(replacement.GetLength());
    if (layout) ++layouts;
    return CountCodePoints(replacement.str());
  }
  void ClearSelection() override {
    selectedAt = std::string::npos;
    selectedLength = 0;
  }
  void Show() override { ++shows; }
  void EndChanges() override { ++undoSteps; }
  CWnd* GetWindow() override { return nullptr; }
};

// Misspellings in one go: word, suggestions, offset.
inline std::vector<Misspelling> Misspellings(
    std::initializer_list<std::tuple<const char*, const char*, long long>> list) {
  std::vector<Misspelling> out;
  for (const auto& [word, suggestions, offset] : list) out.push_back({word, suggestions, offset});
  return out;
}
