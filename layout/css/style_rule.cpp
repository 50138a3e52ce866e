/*
 * Keeps a sheet's rules as an owning linked list, and builds the index for matching only when it
 * is first asked for.
 */
#include "layout/css/style_rule.h"

#include "layout/css/rule_index.h"

StyleSheet::StyleSheet() = default;
// Defined here, where RuleIndex is a complete type, because destroying the index through its
// unique_ptr needs that.
StyleSheet::~StyleSheet() { Clear(); }

void StyleSheet::RulesChanged() { index_.reset(); }

const RuleIndex& StyleSheet::Index() const {
  if (!index_) index_ = std::make_unique<RuleIndex>(*this);
  return *index_;
}

StyleRule* StyleSheet::Append(StyleRule* rule) {
  if (!rule) return nullptr;
  RulesChanged();
  rule->next = nullptr;
  if (tail_) {
    tail_->next = rule;
  } else {
    head_ = rule;
  }
  tail_ = rule;
  ++count_;
  return rule;
}

void StyleSheet::AppendAll(StyleSheet& other) {
  if (&other == this || !other.head_) return;
  if (tail_) tail_->next = other.head_;
  else head_ = other.head_;
  tail_ = other.tail_;
  count_ += other.count_;
  // Both lists delete their rules, so the other one must let go of those moved or they would be
  // freed twice.
  other.head_ = other.tail_ = nullptr;
  other.count_ = 0;
}

// Iterative, so that a list of many rules cannot exhaust the stack.
void StyleSheet::Clear() {
  RulesChanged();
  while (head_) {
    StyleRule* next = head_->next;
    delete head_;
    head_ = next;
  }
  tail_ = nullptr;
  count_ = 0;
}
