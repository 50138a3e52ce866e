#pragma once
#include <memory>
#include <string>
#include <vector>

#include "layout/style/style_block.h"

class RuleIndex;
struct ParsedSelector;

// One selector of a rule's comma-separated group, in the order written. The selector parser
// fills in the rest of it and its specificity.

struct StyleSelector {
  std::string text;
  unsigned specificity = 0;
  // The parsed form of the text, made when the selector is first parsed or matched; copies of a
  // rule share it.
  mutable std::shared_ptr<const ParsedSelector> parsed;
};

// A declaration as written, kept so that the rule can be written back as style-sheet text.
struct KeptDeclaration {
  std::string name;
  std::string value;
};

struct StyleRule {
  static constexpr int kMaxSelectorText = 200;  // bytes, cut on a character boundary
  static constexpr int kMaxKept = 30;
  static constexpr int kMaxKeptName = 29;
  static constexpr int kMaxKeptValue = 149;

  StyleBlock declarations;
  std::string selectorText;
  std::vector<KeptDeclaration> kept;  // at most kMaxKept
  unsigned specificity = 0;           // of the selector the rule last matched by
  int invalid = 0;                    // a selector of the group failed to parse: never matches
  std::vector<StyleSelector> selectors;
  StyleRule* next = nullptr;

  int DeclarationCount() const { return static_cast<int>(kept.size()); }
};

// A singly linked list of rules in the order of the text; it owns its rules. Appending keeps a
// tail pointer, so loading a sheet stays linear in its number of rules. Invariant: the index,
// when made, holds the rules as they stand: Append and Clear drop it, and a change to the
// selectors of a rule already appended calls RulesChanged.
class StyleSheet {
 public:
  StyleSheet();
  ~StyleSheet();
  StyleSheet(const StyleSheet&) = delete;
  StyleSheet& operator=(const StyleSheet&) = delete;

  StyleRule* Head() const { return head_; }
  StyleRule* Tail() const { return tail_; }
  int Count() const { return count_; }
  bool IsEmpty() const { return head_ == nullptr; }

  // Takes ownership; returns the rule.
  StyleRule* Append(StyleRule* rule);
  // Moves every rule of the other list, in order, to the end of this one; the other is left
  // empty.
  void AppendAll(StyleSheet& other);
  void Clear();
  void RulesChanged();
  // The rules keyed for matching, made on first use.
  const RuleIndex& Index() const;

 private:
  mutable std::unique_ptr<RuleIndex> index_;
  StyleRule* head_ = nullptr;
  StyleRule* tail_ = nullptr;
  int count_ = 0;
};
