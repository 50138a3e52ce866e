/*
 * Parses selector text into a linked tree and computes its specificity. SplitCompounds cuts the
 * text at combinators, ParseCompound turns each piece into components, and ParseSelector links
 * them: component links join the parts of one compound, while chain links lead from the subject
 * leftwards to the compounds before it. ParseStyleSelector wraps these steps and stores the
 * finished tree with its specificity. Nodes hang on raw pointers, so a tree has to be released as
 * a whole, as FreeSelectorTree does.
 */
#include "layout/css/css_selector.h"

#include <cstring>
#include <vector>

#include "foundation/number_helpers.h"
#include "platform/text_encoding.h"

namespace {

using Compound = std::vector<SelectorComponent>;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

std::string Trimmed(const std::string& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// Only a is folded to lower case, so b must be given in lower case already.
bool AsciiEqualsNoCase(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Cut to at most max bytes without splitting a UTF-8 sequence.
std::string CutOnCharBoundary(const std::string& text, size_t max) {
  if (text.size() <= max) return text;
  // text[end] is the first byte to be dropped; while it is a UTF-8 continuation byte the cut would
  // split a character, so it moves back. A two-byte character cut at max 1 gives an empty string.
  size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// Index after the quoted stretch that starts at i, or npos when it does not close.
size_t SkipQuoted(const std::string& text, size_t i) {
  // The stretch ends at the next quote of the same kind; a backslash before it has no effect.
  size_t close = text.find(text[i], i + 1);
  return close == std::string::npos ? close : close + 1;
}

// The next "#", ".", "[" or ":" at or after i outside quotes; text.size() when there is none.
size_t FindMarker(const std::string& text, size_t i) {
  while (i < text.size()) {
    char c = text[i];
    if (c == '"' || c == '\'') {
      i = SkipQuoted(text, i);
      if (i == std::string::npos) return text.size();
      continue;
    }
    if (c == '#' || c == '.' || c == '[' || c == ':') return i;
    ++i;
  }
  return text.size();
}

bool IsMarkerOrEnd(const std::string& text, size_t i) {
  return i >= text.size() || std::strchr("#.[:", text[i]) != nullptr;
}

// An overlong name or value makes the whole selector fail instead of being cut, as a shortened one
// could match something else.
bool FitsFields(const SelectorComponent& c) {
  return c.name.size() <= SelectorComponent::kMaxName &&
         c.value.size() <= SelectorComponent::kMaxValue;
}

// The text inside one pair of brackets: a presence test or a test with an operator. A test
// without a name is dropped.
void ParseAttributeTest(const std::string& group, std::vector<SelectorComponent>& tests) {
  SelectorComponent test;
  test.kind = kSelectorAttribute;
  // The search starts at 1 so that group[eq - 1] below exists. For lang|="en" the "=" is at 5, the
  // "|" before it selects kAttrDashPrefix, the name is "lang" and the value loses its quotes to
  // become "en".
  size_t eq = group.size() > 1 ? group.find('=', 1) : std::string::npos;
  if (eq == std::string::npos) {
    test.name = Trimmed(group);
  } else {
    test.value = Trimmed(group.substr(eq + 1));
    size_t n = test.value.size();
    if (n >= 2 && (test.value[0] == '\'' || test.value[0] == '"') &&
        test.value[n - 1] == test.value[0])
      test.value = test.value.substr(1, n - 2);
    char before = group[eq - 1];
    if (before == '~' || before == '|') {
      test.op = before == '~' ? kAttrHasWord : kAttrDashPrefix;
      test.name = Trimmed(group.substr(0, eq - 1));
    } else {
      test.op = kAttrEquals;
      test.name = Trimmed(group.substr(0, eq));
    }
    if (test.value.empty()) test.op = kAttrPresent;
  }
  if (!test.name.empty()) tests.push_back(std::move(test));
}

// A pseudo-class or pseudo-element starting after the ":" at i; *next gets the index after it.
bool ParsePseudo(const std::string& text, size_t i, SelectorComponent& out, size_t* next) {
  static const struct {
    const char* name;
    int kind;
  } kPseudos[] = {{"first-child", kSelectorFirstChild}, {"first-line", kSelectorFirstLine},
                  {"first-letter", kSelectorFirstLetter}, {"before", kSelectorBefore},
                  {"after", kSelectorAfter}};
  if (i < text.size() && text[i] == ':') return false;  // "::" pseudo-elements are not accepted
  // i is at most text.size(), since it follows a ":", so substr cannot throw even when the colon
  // ends the text.
  if (AsciiEqualsNoCase(text.substr(i, 5), "lang(")) {
    size_t close = text.find(')', i + 5);
    if (close == std::string::npos) return false;
    out.kind = kSelectorLang;
    out.name = "lang";
    out.value = Trimmed(text.substr(i + 5, close - i - 5));
    *next = close + 1;
    // Something must follow the ")" as a new part or not at all: "lang(en)x" is refused, as is an
    // empty language.
    return !out.value.empty() && IsMarkerOrEnd(text, *next);
  }
  // The name runs to the next marker and must match in full, so "first-lines" is not taken for
  // "first-line".
  size_t end = FindMarker(text, i);
  std::string name = text.substr(i, end - i);
  for (const auto& pseudo : kPseudos) {
    if (AsciiEqualsNoCase(name, pseudo.name)) {
      out.kind = pseudo.kind;
      out.name = pseudo.name;
      *next = end;
      return true;
    }
  }
  return false;  // :hover, :link and the rest make the selector invalid
}

// One compound selector (no combinator). The components come out in the order pseudo-classes
// and pseudo-elements, attribute tests, classes, ids, element name.
bool ParseCompound(const std::string& text, Compound& out, std::string* elementPart,
                   std::string* classPart) {
  // Parts are collected by kind and joined at the end, so the output order does not depend on the
  // order in the text: both "p#x.a" and "p.a#x" give class, id, element.
  Compound pseudos;
  Compound tests;
  Compound ids;
  std::string classes;
  bool hadTest = false;
  size_t i = FindMarker(text, 0);
  std::string elementName = text.substr(0, i);
  while (i < text.size()) {
    char c = text[i];
    if (c == '#' || c == '.') {
      size_t end = FindMarker(text, i + 1);
      std::string name = text.substr(i + 1, end - i - 1);
      if (!IsValidName(name.c_str())) return false;
      if (c == '.') {
        // All classes of a compound share one component, separated by blanks: ".a.b" gives "a b".
        // ComputeSelectorSpecificity counts those blanks.
        if (!classes.empty()) classes += ' ';
        classes += name;
      } else {
        SelectorComponent id;
        id.kind = kSelectorId;
        id.value = name;
        ids.push_back(std::move(id));
      }
      i = end;
    } else if (c == '[') {
      size_t j = i + 1;
      while (j < text.size() && text[j] != ']') {
        // Quoted stretches are skipped whole, so a "]" inside a quoted value does not close the
        // test.
        if (text[j] == '"' || text[j] == '\'') {
          j = SkipQuoted(text, j);
          if (j == std::string::npos) return false;
        } else {
          ++j;
        }
      }
      if (j >= text.size()) return false;
      ParseAttributeTest(text.substr(i + 1, j - i - 1), tests);
      // Set even when ParseAttributeTest drops a nameless test, so that "[]" can be told apart
      // from an empty compound below.
      hadTest = true;
      i = j + 1;
      if (!IsMarkerOrEnd(text, i)) return false;
    } else {  // ':'
      SelectorComponent pseudo;
      size_t next = i;
      if (!ParsePseudo(text, i + 1, pseudo, &next)) return false;
      pseudos.push_back(std::move(pseudo));
      i = next;
    }
  }

  for (auto* part : {&pseudos, &tests}) {
    for (auto& c : *part) out.push_back(std::move(c));
  }
  if (!classes.empty()) {
    SelectorComponent c;
    c.kind = kSelectorClass;
    c.value = classes;
    out.push_back(std::move(c));
  }
  for (auto& c : ids) out.push_back(std::move(c));
  // A compound with no other component gets one here, so out is never empty on success;
  // ParseSelector relies on that when it takes compound[0]. An empty subject, as left by "a >",
  // becomes an element component with an empty name.
  if (!elementName.empty() || out.empty()) {
    SelectorComponent c;
    if (elementName == "*") {
      c.kind = kSelectorUniversal;
    } else if (!elementName.empty() || !hadTest) {
      c.kind = kSelectorElement;  // an empty name matches any element
      c.value = elementName;
    }  // else only nameless tests were given: a component that never matches
    out.push_back(std::move(c));
  }
  for (const auto& c : out) {
    if (!FitsFields(c)) return false;
  }

  // The two parts are given only for a compound with classes and without pseudos or attribute
  // tests; ids are allowed. "p#x.a.b" gives "p#x", the text before the first class, and "a b".
  if (!classes.empty() && pseudos.empty() && !hadTest && elementPart && classPart) {
    size_t dot = FindMarker(text, 0);
    while (dot < text.size() && text[dot] != '.') dot = FindMarker(text, dot + 1);
    *elementPart = CutOnCharBoundary(text.substr(0, dot), ParsedSelector::kMaxElementPart);
    *classPart = CutOnCharBoundary(classes, ParsedSelector::kMaxClassPart);
  }
  return true;
}

struct Piece {
  std::string text;
  int combinator = 0;  // the combinator written to the left of this compound
};

// Cuts the text at the combinators outside quotes and brackets, left to right. A run of blanks,
// ">" and "+" is one combinator: ">" when it holds one, else "+" when it holds one, else
// descendant. A combinator at the start is ignored; one at the end leaves an empty subject.
bool SplitCompounds(const std::string& text, std::vector<Piece>& pieces) {
  Piece current;
  int depth = 0;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '"' || c == '\'') {
      size_t after = SkipQuoted(text, i);
      if (after == std::string::npos) return false;
      current.text.append(text, i, after - i);
      i = after;
      continue;
    }
    // Brackets are tracked so that blanks, ">" and "+" inside an attribute test do not split the
    // compound.
    if (c == '[') ++depth;
    if (c == ']' && depth > 0) --depth;
    if (depth == 0 && (IsBlank(c) || c == '>' || c == '+')) {
      int kind = kSelectorDescendant;
      while (i < text.size() && (IsBlank(text[i]) || text[i] == '>' || text[i] == '+')) {
        if (text[i] == '>') kind = kSelectorChild;
        if (text[i] == '+' && kind != kSelectorChild) kind = kSelectorAdjacent;
        ++i;
      }
      // Nothing is pushed for a combinator at the very start, and its kind is then dropped because
      // pieces is still empty.
      if (!current.text.empty() || !pieces.empty()) {
        pieces.push_back(std::move(current));
        current = Piece();
      }
      if (!pieces.empty()) current.combinator = kind;
      // Another piece always follows a combinator, so reaching the limit here means one compound
      // too many; exactly kMaxCompounds is still accepted.
      if (static_cast<int>(pieces.size()) >= ParsedSelector::kMaxCompounds) return false;
      continue;
    }
    current.text += c;
    ++i;
  }
  if (depth != 0) return false;
  pieces.push_back(std::move(current));
  return true;
}

// Heap nodes for a compound, linked along the component links; the first one is returned.
SelectorComponent* LinkCompound(Compound& compound, size_t first) {
  SelectorComponent* head = nullptr;
  // Built from the back so each node can point at the one after it. Entries before first are left
  // out: ParseSelector passes 1 when the first component has moved into the caller's node.
  for (size_t i = compound.size(); i-- > first;) {
    auto* node = new SelectorComponent(std::move(compound[i]));
    node->component = head;
    head = node;
  }
  return head;
}

}  // namespace

// An explicit stack replaces recursion, so a long selector cannot exhaust the call stack. Both
// links are read before their node is deleted. A null tree is accepted.
void FreeSelectorTree(SelectorComponent* tree) {
  std::vector<SelectorComponent*> pending;
  if (tree) pending.push_back(tree);
  while (!pending.empty()) {
    SelectorComponent* node = pending.back();
    pending.pop_back();
    if (node->chain) pending.push_back(node->chain);
    if (node->component) pending.push_back(node->component);
    delete node;
  }
}

// Every compound is parsed before node is touched or a heap node made, so a failure leaves node as
// it was and nothing to free. A single compound puts its first component in node itself; with
// combinators, node carries the combinator to the left of the subject and its component link leads
// to the subject.
bool ParseSelector(SelectorComponent& node, const std::string& text, std::string* elementPart,
                   std::string* classPart) {
  std::vector<Piece> pieces;
  if (!SplitCompounds(Trimmed(text), pieces)) return false;
  if (pieces.size() == 1 && pieces[0].text.empty()) return false;  // nothing but combinators
  std::vector<Compound> compounds(pieces.size());
  bool single = pieces.size() == 1;
  for (size_t i = 0; i < pieces.size(); ++i) {
    // Only a selector without combinators can fill elementPart and classPart; otherwise null
    // pointers switch that step off.
    if (!ParseCompound(pieces[i].text, compounds[i], single ? elementPart : nullptr,
                       single ? classPart : nullptr))
      return false;
  }
  if (single) {
    Compound& compound = compounds[0];
    node = std::move(compound[0]);
    node.component = LinkCompound(compound, 1);
    return true;
  }
  // The subject is the last piece; the chain runs leftwards from it.
  size_t last = pieces.size() - 1;
  node.kind = pieces[last].combinator;
  node.component = LinkCompound(compounds[last], 0);
  SelectorComponent* tail = &node;
  for (size_t i = last; i-- > 0;) {
    auto* link = new SelectorComponent;
    // Each link carries the combinator to the left of its own compound. The leftmost has none and
    // repeats its right neighbour's: for "a b > c" node is child with c, then come descendant with
    // b and descendant with a.
    link->kind = i > 0 ? pieces[i].combinator : pieces[1].combinator;
    link->component = LinkCompound(compounds[i], 0);
    tail->chain = link;
    tail = link;
  }
  return true;
}

// Results of an earlier parse are cleared first. On failure out keeps the trimmed text, with no
// components and specificity 0.
bool ParseStyleSelector(const std::string& text, ParsedSelector& out) {
  out.text = Trimmed(text);
  out.elementPart.clear();
  out.classPart.clear();
  out.specificity = 0;
  out.components.reset();
  if (out.text.empty()) return false;
  SelectorTree root(new SelectorComponent);
  if (!ParseSelector(*root, out.text, &out.elementPart, &out.classPart)) {
    out.elementPart.clear();
    out.classPart.clear();
    return false;
  }
  out.specificity = ComputeSelectorSpecificity(root.get());
  out.components = std::move(root);
  return true;
}

// Sums over all compounds, so the visiting order does not matter. "div#a.b.c" gives 1 + 0x10000 +
// 0x200 = 0x10201; the universal selector and the combinator nodes add nothing.
unsigned ComputeSelectorSpecificity(const SelectorComponent* tree) {
  unsigned total = 0;
  std::vector<const SelectorComponent*> pending;
  if (tree) pending.push_back(tree);
  while (!pending.empty()) {
    const SelectorComponent* node = pending.back();
    pending.pop_back();
    if (node->chain) pending.push_back(node->chain);
    if (node->component) pending.push_back(node->component);
    switch (node->kind) {
      case kSelectorId:
        total += 0x10000;
        break;
      case kSelectorClass: {
        unsigned classes = 1;
        // Starts at one and adds one for each blank, since "b c" stands for two classes.
        for (char c : node->value) classes += c == ' ';
        total += 0x100 * classes;
        break;
      }
      case kSelectorAttribute:
      case kSelectorLang:
      case kSelectorFirstChild:
        total += 0x100;
        break;
      case kSelectorElement:
      case kSelectorFirstLine:
      case kSelectorFirstLetter:
      case kSelectorBefore:
      case kSelectorAfter:
        total += 1;
        break;
      default:
        break;
    }
  }
  return total;
}

// Follows component links only, so the search stays within one compound and does not reach those
// along chain. The first match is returned; a null start gives null.
const SelectorComponent* FindSelectorComponent(int kind, const SelectorComponent* component) {
  for (; component; component = component->component) {
    if (component->kind == kind) return component;
  }
  return nullptr;
}
