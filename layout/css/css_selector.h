#pragma once
#include <memory>
#include <string>

// A parsed selector is a tree of components. Without a combinator the root is the first simple
// component of one compound, the others follow along the component links. With combinators the
// root is the chain node of the subject (the rightmost compound); the chain links lead leftwards
// through the text, every chain node's component link holds its compound, and a chain node's
// kind is the combinator written to the left of its compound (the leftmost node repeats the kind
// of the node before it).

enum SelectorKind {
  kSelectorNone = 0,  // never matches
  kSelectorUniversal = 1,
  kSelectorElement = 2,
  kSelectorId = 3,
  kSelectorClass = 4,  // several classes, separated by single spaces, in one component
  kSelectorAttribute = 5,
  kSelectorAdjacent = 6,
  kSelectorLang = 7,
  kSelectorFirstChild = 8,
  kSelectorFirstLine = 9,
  kSelectorFirstLetter = 10,
  kSelectorBefore = 11,
  kSelectorAfter = 12,
  kSelectorChild = 13,
  kSelectorDescendant = 14
};

// Operators of an attribute test; kAttrPresent tests only that the attribute has a value.
enum AttributeOperator : unsigned {
  kAttrPresent = 0,
  kAttrEquals = 1,
  kAttrHasWord = 3,
  kAttrDashPrefix = 5
};

struct SelectorComponent {
  static constexpr int kMaxName = 49;   // bytes; longer texts make the selector invalid
  static constexpr int kMaxValue = 99;

  int kind = kSelectorNone;
  std::string name;   // attribute name, "lang" or the pseudo name
  std::string value;  // element name, id, class list, attribute value or language
  unsigned op = kAttrPresent;
  SelectorComponent* chain = nullptr;
  SelectorComponent* component = nullptr;
};

// Frees every node of a tree, following both links, without recursion.
void FreeSelectorTree(SelectorComponent* tree);

struct SelectorTreeDeleter {
  void operator()(SelectorComponent* tree) const { FreeSelectorTree(tree); }
};
using SelectorTree = std::unique_ptr<SelectorComponent, SelectorTreeDeleter>;

// One selector of a group in parsed form.
struct ParsedSelector {
  static constexpr int kMaxElementPart = 29;  // bytes; longer parts are cut
  static constexpr int kMaxClassPart = 79;
  // Selectors with more compounds than this are refused, which bounds the matcher's depth.
  static constexpr int kMaxCompounds = 128;

  std::string text;         // as written, trimmed
  std::string elementPart;  // name.class selectors only: the text before the first "."
  std::string classPart;    // name.class selectors only: the class names, single spaces
  SelectorTree components;
  unsigned specificity = 0;
};

// Parses a selector text (trimmed first); false for an invalid selector, whose rule never
// matches. The parts and the specificity are filled in.
bool ParseStyleSelector(const std::string& text, ParsedSelector& out);
// Parses text into the zero-filled node, the tree's root, made with new: FreeSelectorTree frees
// it with the rest. Nothing is linked to it when the text is invalid. The element-part and
// class-part outputs are written only for a selector of the form name.class.
bool ParseSelector(SelectorComponent& node, const std::string& text, std::string* elementPart,
                   std::string* classPart);
// 0x10000 an id, 0x100 a class, attribute test, :lang() or :first-child, 1 an element name or
// pseudo-element.
unsigned ComputeSelectorSpecificity(const SelectorComponent* tree);
// The first component of that kind along the component links.
const SelectorComponent* FindSelectorComponent(int kind, const SelectorComponent* component);
