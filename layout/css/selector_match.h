#pragma once
#include <string>
#include <vector>

#include "platform/cstring.h"

class Element;
class StyleSheet;
struct ParsedSelector;
struct SelectorComponent;
struct StyleRule;
struct StyleSelector;

// Whether the element matches a parsed selector tree. With ignoreClasses the class tests of the
// subject are passed over (the class lists of the dialogs ask which rules an element could
// take). Compound selectors and combinators are read left to right as CSS reads them.
bool MatchesSelector(const Element* element, const SelectorComponent* tree, bool ignoreClasses);

// Null for an invalid rule; otherwise the first selector of the group, in the order written,
// that matches.
const StyleSelector* FindMatchingSelector(const Element* element, const StyleRule& rule,
                                          bool ignoreClasses);
// The matching selector of the group with the highest specificity (the first of equals), which
// decides where the rule stands in the cascade; null when none matches. The specificity, when
// asked for, is computed from the selector's text.
const StyleSelector* FindMostSpecificSelector(const Element* element, const StyleRule& rule,
                                              bool ignoreClasses,
                                              unsigned* specificity = nullptr);

struct MatchedRule {
  StyleRule* rule;
  unsigned specificity;
};
// The rules of the sheet that match the element, in the sheet's order, each with the
// specificity of its most specific matching selector (also stored in the rule, as the cascade
// reads it). Only the rules the sheet's index offers for the element are tested; the result is
// that of testing every rule.
void CollectMatchingRules(const Element& element, const StyleSheet* sheet,
                          std::vector<MatchedRule>& out);

// The parsed form of a selector, made on first use and kept on the selector.
const ParsedSelector& GetParsedSelector(const StyleSelector& selector);

// Parses every selector of the rule and stores its specificity; a selector that does not parse
// marks the rule invalid.
void ComputeRuleSpecificities(StyleRule& rule);
// Parses one selector of a rule and stores its specificity; false when it is invalid.
bool ParseStyleSelector(StyleSelector& selector);
// The class names a selector offers the class lists: its class part, or the classes of its
// first class component; empty when it has none or does not parse.
std::string GetSelectorClassNames(const StyleSelector& selector);

// Class-attribute tokens. The class text, when given, stands in for the element's "class"
// attribute. Only the space separates classes; names compare case-sensitively.
bool HasClass(const Element* element, const char* name, const CString* classText = nullptr);

enum ClassModifyMode { kClassAdd = 0, kClassRemove = 1, kClassReplace = 3, kClassToggle = 4 };
// Adds, removes, replaces or toggles the class name; the result goes back into the class text
// when one is given, else into the element's "class" attribute (an empty value removes it).
void ModifyClassAttribute(Element* element, const char* name, int mode, const char* replacement,
                          CString* classText = nullptr);

// Whether the word occurs in the list at the start or after a space and, with wholeWord, also
// at the end or before a space.
bool HasWordInList(const char* list, const char* word, bool wholeWord);
