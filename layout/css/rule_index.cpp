#include "layout/css/rule_index.h"

#include <algorithm>
#include <string_view>

#include "layout/css/css_selector.h"
#include "layout/css/selector_match.h"
#include "layout/css/style_rule.h"
#include "layout/tree/element.h"

namespace {

enum class KeyKind { kUniversal, kId, kClass, kTag };

struct SubjectKey {
  KeyKind kind = KeyKind::kUniversal;
  std::string value;
};

bool IsChainNode(int kind) {
  return kind == kSelectorChild || kind == kSelectorAdjacent || kind == kSelectorDescendant;
}

// What every element the selector matches must have. Only tests that cannot pass without that
// value count: an empty id, class list or name matches elements without one.
SubjectKey KeyOf(const SelectorComponent* root) {
  const SelectorComponent* first = IsChainNode(root->kind) ? root->component : root;
  SubjectKey tag, cls;
  for (const SelectorComponent* c = first; c; c = c->component) {
    if (c->kind == kSelectorId && !c->value.empty()) return {KeyKind::kId, c->value};
    if (c->kind == kSelectorClass && cls.value.empty()) {
      // Any one of the classes asked for will do; the first is taken.
      std::string_view names(c->value);
      size_t start = names.find_first_not_of(' ');
      if (start != std::string_view::npos) {
        size_t end = names.find(' ', start);
        cls = {KeyKind::kClass, std::string(names.substr(start, end - start))};
      }
    }
    if (c->kind == kSelectorElement && !c->value.empty()) tag = {KeyKind::kTag, c->value};
  }
  if (!cls.value.empty()) return cls;
  return tag;
}

}  // namespace

RuleIndex::RuleIndex(const StyleSheet& sheet) {
  for (StyleRule* rule = sheet.Head(); rule; rule = rule->next) {
    const int position = static_cast<int>(rules_.size());
    rules_.push_back(rule);
    for (const StyleSelector& selector : rule->selectors) {
      const SelectorComponent* tree = GetParsedSelector(selector).components.get();
      // A selector that does not parse makes its group match nothing; the matcher says so.
      SubjectKey key = tree ? KeyOf(tree) : SubjectKey{};
      std::vector<int>* bucket = &universal_;
      switch (key.kind) {
        case KeyKind::kId: bucket = &byId_[key.value]; break;
        case KeyKind::kClass: bucket = &byClass_[key.value]; break;
        case KeyKind::kTag: bucket = &byTag_[key.value]; break;
        case KeyKind::kUniversal: break;
      }
      // A group of several selectors under one key stands there once.
      if (bucket->empty() || bucket->back() != position) bucket->push_back(position);
    }
  }
}

void RuleIndex::Add(const Buckets& buckets, const std::string& key,
                    std::vector<int>& positions) const {
  auto it = buckets.find(key);
  if (it != buckets.end()) positions.insert(positions.end(), it->second.begin(), it->second.end());
}

void RuleIndex::CandidatesFor(const Element& element, std::vector<StyleRule*>& out) const {
  std::vector<int> positions(universal_);
  if (const CString* id = element.attributes.Find("id"); id && !id->IsEmpty())
    Add(byId_, id->str(), positions);
  if (const CString* classes = element.attributes.Find("class")) {
    // The class tokens as the matcher reads them: separated by single spaces.
    std::string_view text(classes->str());
    for (size_t start = 0; start < text.size();) {
      size_t end = std::min(text.find(' ', start), text.size());
      if (end > start) Add(byClass_, std::string(text.substr(start, end - start)), positions);
      start = end + 1;
    }
  }
  Add(byTag_, element.GetTagName().str(), positions);
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  for (int p : positions) out.push_back(rules_[static_cast<size_t>(p)]);
}
