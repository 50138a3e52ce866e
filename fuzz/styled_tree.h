#pragma once
// What the CSS fuzzers share: an editing window whose documents they style, and the checks that
// turn a wrong answer into a crash the fuzzer reports.
#include <cstdlib>
#include <vector>

#include "editing/window/xhtml.h"
#include "layout/css/selector_match.h"
#include "layout/css/style_rule.h"
#include "layout/kinds/element_factory.h"
#include "layout/tree/element.h"
#include "layout/tree/tree_walk.h"

inline CXHTML& FuzzWindow() {
  static CXHTML window;
  return window;
}

inline Element* FuzzMake(const char* tag, Element* body) {
  return CreateElement(tag, nullptr, body, &FuzzWindow());
}

// Matching through the sheet's index must give what testing every rule gives.
inline void CheckIndexedMatching(const Element& element, const StyleSheet* sheet) {
  if (!sheet) return;
  std::vector<MatchedRule> indexed;
  CollectMatchingRules(element, sheet, indexed);
  size_t at = 0;
  for (StyleRule* rule = sheet->Head(); rule; rule = rule->next) {
    unsigned specificity = 0;
    if (!FindMostSpecificSelector(&element, *rule, false, &specificity)) continue;
    if (at >= indexed.size() || indexed[at].rule != rule || indexed[at].specificity != specificity)
      std::abort();
    ++at;
  }
  if (at != indexed.size()) std::abort();
}

// The kept sibling counts must be those of a walk of the list.
inline void CheckSiblingCounts(const Element& element) {
  if (!element.parent) return;
  Element::SiblingCounts walked;
  for (const Element* e = element.parent->firstChild; e && e != &element; e = e->nextSibling) {
    ++walked.all;
    bool lastPiece = !(e->GetWrapGroup() != 0 && e->nextSibling &&
                       e->nextSibling->GetWrapGroup() == e->GetWrapGroup());
    if (e->GetTagName() == element.GetTagName() && lastPiece) ++walked.sameName;
    if (e->IsTagName("li")) ++walked.listItems;
  }
  Element::SiblingCounts kept = element.CountSiblingsBefore();
  if (kept.all != walked.all || kept.sameName != walked.sameName ||
      kept.listItems != walked.listItems)
    std::abort();
}

// Every element of the document against both rule lists, and the document order that
// GetElementAfter follows against the one GetAllChildren lists.
inline void CheckDocument(Element* body) {
  const DOCUMENT& document = FuzzWindow().document;
  for (Element* e = body; e; e = NextInSubtree(e, body)) {
    CheckIndexedMatching(*e, document.activeRules);
    CheckIndexedMatching(*e, document.editorRules);
    CheckSiblingCounts(*e);
  }
  std::vector<Element*> all;
  body->GetAllChildren(all, 0, FALSE, 0, 0);
  Element* e = body;
  for (Element* expected : all) {
    e = body->GetElementAfter(e->GetID());
    if (e != expected) std::abort();
  }
  if (body->GetElementAfter(e->GetID())) std::abort();
}
