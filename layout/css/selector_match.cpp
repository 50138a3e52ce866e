/*
 * Decides which style rules apply to an element and edits the names in a class attribute. For a
 * sheet, the index offers candidate rules, each rule's group is tried selector by selector, and a
 * selector is matched from its subject leftwards through parents, ancestors and siblings. Matching
 * works on the parsed tree cached on the selector, where missing components mean that the text is
 * invalid. The class functions work either on a text handed in or on the element's own attribute,
 * and share one notion of a token: bounded by spaces or the ends of the text.
 */
#include "layout/css/selector_match.h"

#include <cstring>
#include <string_view>
#include <memory>

#include "layout/css/css_selector.h"
#include "layout/css/rule_index.h"
#include "layout/css/style_rule.h"
#include "layout/tree/element.h"

namespace {

// Outcomes of matching the rest of a chain. A failure that no element further up could mend
// stops the search of a descendant step early, which keeps long selectors on deep trees cheap.
enum class ChainResult { kMatches, kFailsLocally, kFailsAllSiblings, kFailsCompletely };

// An absent attribute and an empty one both give the empty string, so the tests built on this
// cannot tell them apart: an id component with an empty value matches an element without an id.
std::string AttributeValue(const Element* element, const char* name) {
  CString value;
  if (!element->GetAttribute(name, value)) return std::string();
  return value.str();
}

// For the prefix "en", the texts "en" and "en-US" pass and "english" fails. A text shorter than
// the prefix already fails the compare, so the character after the prefix is read only when there
// is one.
bool BeginsWithDashPrefix(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0 &&
         (text.size() == prefix.size() || text[prefix.size()] == '-');
}

bool MatchesComponent(const Element* element, const SelectorComponent& c, bool ignoreClasses) {
  switch (c.kind) {
    case kSelectorUniversal:
      return true;
    case kSelectorElement:
      return c.value.empty() || element->GetTagName().str() == c.value;
    case kSelectorId:
      return AttributeValue(element, "id") == c.value;
    case kSelectorClass: {
      if (ignoreClasses) return true;
      CString classes;
      if (!element->GetAttribute("class", classes) || classes.IsEmpty()) return false;
      std::string_view wanted(c.value);
      // The wanted names are taken off one by one, and the first one the element lacks fails the
      // test: "note tip" needs both names, in whichever order the element lists them. Empty pieces
      // between spaces are skipped.
      while (!wanted.empty()) {
        size_t space = wanted.find(' ');
        std::string name(wanted.substr(0, space));
        if (!name.empty() && !HasClass(element, name.c_str(), &classes)) return false;
        wanted = space == std::string_view::npos ? std::string_view() : wanted.substr(space + 1);
      }
      return true;
    }
    case kSelectorAttribute: {
      std::string value = AttributeValue(element, c.name.c_str());
      if (value.empty()) return false;
      if (c.value.empty()) return true;
      switch (c.op) {
        case kAttrEquals:
          return value == c.value;
        case kAttrHasWord:
          return HasWordInList(value.c_str(), c.value.c_str(), true);
        case kAttrDashPrefix:
          return BeginsWithDashPrefix(value, c.value);
        default:
          return true;
      }
    }
    case kSelectorLang:
      // The nearest element with a non-empty lang, starting with this one, decides alone; if its
      // language does not fit, the ancestors beyond it are not asked.
      for (const Element* e = element; e; e = e->parent) {
        std::string lang = AttributeValue(e, "lang");
        if (!lang.empty()) return BeginsWithDashPrefix(lang, c.value);
      }
      return false;
    case kSelectorFirstChild:
      return element->prevSibling == nullptr;
    default:
      return false;  // pseudo-elements never match
  }
}

bool MatchesCompound(const Element* element, const SelectorComponent* c, bool ignoreClasses) {
  for (; c; c = c->component) {
    if (!MatchesComponent(element, *c, ignoreClasses)) return false;
  }
  return true;
}

// node's compound against element, then the steps to the left of it. The depth is bounded by
// the parser's limit on compounds.
ChainResult MatchChain(const Element* element, const SelectorComponent* node, bool subject,
                       bool ignoreClasses) {
  // The recursive calls pass false for subject, so ignoreClasses relaxes only the rightmost
  // compound; classes asked of parents, ancestors and siblings are still tested.
  if (!MatchesCompound(element, node->component, subject && ignoreClasses))
    return ChainResult::kFailsLocally;
  const SelectorComponent* next = node->chain;
  if (!next) return ChainResult::kMatches;
  switch (node->kind) {
    case kSelectorChild:
      if (!element->parent) return ChainResult::kFailsCompletely;
      return MatchChain(element->parent, next, false, ignoreClasses);
    case kSelectorAdjacent: {
      const Element* sibling = element->GetSibling(FALSE, TRUE, TRUE);
      if (!sibling) return ChainResult::kFailsAllSiblings;
      return MatchChain(sibling, next, false, ignoreClasses);
    }
    case kSelectorDescendant:
      // Tries each ancestor as the place for the next compound. For "ul > li a", an li whose
      // parent is an ol fails locally, so the search goes on to an outer li. A complete failure
      // ends it at once, while a missing sibling does not, since an ancestor further up may have
      // one.
      for (const Element* a = element->parent; a; a = a->parent) {
        ChainResult r = MatchChain(a, next, false, ignoreClasses);
        if (r == ChainResult::kMatches || r == ChainResult::kFailsCompletely) return r;
      }
      // No ancestor fits. An enclosing descendant step that moved further up could only offer this
      // step a subset of the same ancestors, so it can stop too.
      return ChainResult::kFailsCompletely;
    default:
      return ChainResult::kFailsCompletely;
  }
}

bool IsChainNode(int kind) {
  return kind == kSelectorChild || kind == kSelectorAdjacent || kind == kSelectorDescendant;
}

// The specificity is written before the match is tried, so callers may use it only when the result
// is true.
bool SelectorMatches(const Element* element, const StyleSelector& selector, bool ignoreClasses,
                     unsigned* specificity) {
  const ParsedSelector& parsed = GetParsedSelector(selector);
  if (!parsed.components) return false;
  if (specificity) *specificity = parsed.specificity;
  return MatchesSelector(element, parsed.components.get(), ignoreClasses);
}

}  // namespace

const ParsedSelector& GetParsedSelector(const StyleSelector& selector) {
  // A failed parse is cached as well, as a form without components, so an invalid text is not
  // parsed again. The reference stays good only while the selector keeps this form; parsing the
  // selector anew replaces it.
  if (!selector.parsed) {
    auto parsed = std::make_shared<ParsedSelector>();
    ParseStyleSelector(selector.text, *parsed);
    selector.parsed = std::move(parsed);
  }
  return *selector.parsed;
}

bool MatchesSelector(const Element* element, const SelectorComponent* tree, bool ignoreClasses) {
  if (!element || !tree) return false;
  if (IsChainNode(tree->kind))
    return MatchChain(element, tree, true, ignoreClasses) == ChainResult::kMatches;
  return MatchesCompound(element, tree, ignoreClasses);
}

namespace {

// A group holding a selector that does not parse never matches, whether or not the sheet was
// read with the selector parser in place.
bool IsValidGroup(const StyleRule& rule) {
  if (rule.invalid) return false;
  for (const StyleSelector& selector : rule.selectors) {
    if (!GetParsedSelector(selector).components) return false;
  }
  return true;
}

}  // namespace

const StyleSelector* FindMatchingSelector(const Element* element, const StyleRule& rule,
                                          bool ignoreClasses) {
  if (!element || !IsValidGroup(rule)) return nullptr;
  for (const StyleSelector& selector : rule.selectors) {
    if (SelectorMatches(element, selector, ignoreClasses, nullptr)) return &selector;
  }
  return nullptr;
}

const StyleSelector* FindMostSpecificSelector(const Element* element, const StyleRule& rule,
                                              bool ignoreClasses, unsigned* specificity) {
  if (!element || !IsValidGroup(rule)) return nullptr;
  const StyleSelector* best = nullptr;
  unsigned bestSpecificity = 0;
  for (const StyleSelector& selector : rule.selectors) {
    unsigned value = 0;
    // The test for a missing best lets a selector of specificity 0, such as "*", win when nothing
    // else matches, and the strict comparison keeps the first of equals. With "p, .note, .tip" on
    // a p that has both classes, the values are 1, 0x100 and 0x100, and .note is returned.
    if (SelectorMatches(element, selector, ignoreClasses, &value) &&
        (!best || value > bestSpecificity)) {
      best = &selector;
      bestSpecificity = value;
    }
  }
  if (specificity) *specificity = bestSpecificity;
  return best;
}

void CollectMatchingRules(const Element& element, const StyleSheet* sheet,
                          std::vector<MatchedRule>& out) {
  if (!sheet) return;
  std::vector<StyleRule*> candidates;
  sheet->Index().CandidatesFor(element, candidates);
  for (StyleRule* rule : candidates) {
    unsigned specificity = 0;
    // A candidate shares only one key with the element, so the full match still decides. The value
    // stored in the rule is overwritten when the rule matches another element; the copy in the
    // output keeps the one for this element.
    if (!FindMostSpecificSelector(&element, *rule, false, &specificity)) continue;
    rule->specificity = specificity;
    out.push_back({rule, specificity});
  }
}

// Unlike GetParsedSelector, this parses even when a form is already cached, so it picks up a
// changed text. Copies sharing the former parsed form keep it.
bool ParseStyleSelector(StyleSelector& selector) {
  auto parsed = std::make_shared<ParsedSelector>();
  bool valid = ParseStyleSelector(selector.text, *parsed);
  selector.specificity = parsed->specificity;
  selector.parsed = std::move(parsed);
  return valid;
}

void ComputeRuleSpecificities(StyleRule& rule) {
  // The loop goes on after a failure, so the remaining selectors still get their parsed form and
  // specificity. The invalid mark is only set here, not cleared.
  for (StyleSelector& selector : rule.selectors) {
    if (!ParseStyleSelector(selector)) rule.invalid = 1;
  }
}

std::string GetSelectorClassNames(const StyleSelector& selector) {
  const ParsedSelector& parsed = GetParsedSelector(selector);
  if (!parsed.components) return std::string();
  if (!parsed.classPart.empty()) return parsed.classPart;
  const SelectorComponent* root = parsed.components.get();
  // A chain's classes are those of its subject.
  if (IsChainNode(root->kind)) root = root->component;
  const SelectorComponent* classes = FindSelectorComponent(kSelectorClass, root);
  return classes ? classes->value : std::string();
}

bool HasWordInList(const char* list, const char* word, bool wholeWord) {
  if (!list || !word || !*list || !*word) return false;
  std::string_view text(list);
  std::string_view w(word);
  // Moving on by one character after a rejected hit finds later occurrences: for "foo" in "foot
  // foo", the hit at 0 is followed by "t" and fails as a whole word, then the hit at 5 passes.
  // Without wholeWord the hit at 0 is enough.
  for (size_t at = text.find(w); at != std::string_view::npos; at = text.find(w, at + 1)) {
    bool startOk = at == 0 || text[at - 1] == ' ';
    size_t end = at + w.size();
    bool endOk = !wholeWord || end == text.size() || text[end] == ' ';
    if (startOk && endOk) return true;
  }
  return false;
}

bool HasClass(const Element* element, const char* name, const CString* classText) {
  if ((!element && !classText) || !name || !*name) return false;
  CString own;
  if (!classText) element->GetAttribute("class", own);
  const CString& text = classText ? *classText : own;
  return text.str() == name || HasWordInList(text, name, true);
}

namespace {

// Deletes (or replaces) every whole-token occurrence of name; a deleted token takes the space
// after it. Returns how many tokens there were.
int ReplaceTokens(std::string& text, const std::string& name, const std::string& replacement) {
  int count = 0;
  size_t at = 0;
  // The name must not be empty. After a deletion the position stays, because the following token
  // has moved there: removing "a" from "a b a" gives "b a", then "b ", which the trim below turns
  // into "b", with a count of 2.
  while ((at = text.find(name, at)) != std::string::npos) {
    size_t end = at + name.size();
    bool token = (at == 0 || text[at - 1] == ' ') && (end == text.size() || text[end] == ' ');
    if (!token) {
      ++at;
      continue;
    }
    ++count;
    if (replacement.empty()) {
      text.erase(at, end < text.size() ? name.size() + 1 : name.size());
    } else {
      text.replace(at, name.size(), replacement);
      // Going past the inserted text keeps a replacement that itself contains the name, such as "a
      // b" for "a", from being found again without end.
      at += replacement.size();
    }
  }
  size_t first = text.find_first_not_of(' ');
  size_t last = text.find_last_not_of(' ');
  text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  return count;
}

bool HasToken(const std::string& text, const std::string& name) {
  return HasWordInList(text.c_str(), name.c_str(), true);
}

}  // namespace

void ModifyClassAttribute(Element* element, const char* name, int mode, const char* replacement,
                          CString* classText) {
  // An empty name would be found everywhere: nothing to do.
  if ((!element && !classText) || !name || !*name) return;
  CString own;
  if (!classText) element->GetAttribute("class", own);
  // All modes edit this copy, and the result is stored once at the end, in the class text if one
  // was given. The element may be null only in that case.
  std::string text = classText ? classText->str() : own.str();
  const std::string n(name);
  const std::string with(replacement ? replacement : "");
  switch (mode) {
    case kClassAdd:
      if (text.empty() || text == n) {
        text = n;
      } else if (!HasToken(text, n)) {
        text += " " + n;
      }
      break;
    case kClassRemove:
      if (text.empty() || text == n) {
        text.clear();
      } else {
        ReplaceTokens(text, n, std::string());
      }
      break;
    case kClassReplace:
      if (text.empty() || text == n) {
        text = with;
      } else if (with == n) {
        return;  // nothing changes, nothing is stored
      } else {
        ReplaceTokens(text, n, with);
      }
      break;
    default:  // toggle
      if (text.empty()) {
        text = n;
      } else if (text == n) {
        // A count of 0 means that the name was not among the tokens, so toggling adds it;
        // otherwise the same call has already removed it.
        text.clear();
      } else if (ReplaceTokens(text, n, std::string()) == 0) {
        text += " " + n;
      }
      break;
  }
  if (classText) {
    *classText = CString(text);
  } else {
    element->SetAttribute("class", CString(text));
  }
}
