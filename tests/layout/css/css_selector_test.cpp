/*
 * Checks what ParseStyleSelector makes of a selector's text: whether it is accepted, which
 * specificity it gets and which component tree it leaves in the ParsedSelector. Tables of texts
 * are parsed one by one into a fresh result, which is then read through FindSelectorComponent for
 * the parts of a compound, or by walking the chain where combinators are involved. The last test
 * looks at length limits and at what happens to very long input.
 */
#include "layout/css/css_selector.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ParseCase {
  const char* text;
  bool valid;
  // Packed as 0x10000 per id, 0x100 per class, attribute test, :first-child or :lang, and 1 per
  // element name or :first-line, so "a#top.x.y" is 0x10201. Refused rows hold 0, which is not
  // compared.
  unsigned specificity;
};

TEST(CssSelectorParse, ValidityAndSpecificity) {
  const ParseCase cases[] = {
      {"p", true, 1},
      {"p.note", true, 0x101},
      {"#main p", true, 0x10001},
      {"ul li a", true, 3},
      {".a.b", true, 0x200},
      {"*", true, 0},
      {"input[type=text]", true, 0x101},
      {"[lang|=en]", true, 0x100},
      {"a:first-child.x", true, 0x201},
      {"p:first-line", true, 2},
      {"p:lang(en)", true, 0x101},
      {"h1 + p", true, 2},
      {"div > p a", true, 3},
      {"  div>p  ", true, 2},
      {"a[title='x y'] > b", true, 0x102},
      {"a[title=\"x>y+z:w.v\"]", true, 0x101},
      {"a#top.x.y", true, 0x10201},
      {"a:hover", false, 0},
      {"p::first-line", false, 0},
      {".1bad", false, 0},
      {"#", false, 0},
      {"a[title", false, 0},
      {"a[title='x]", false, 0},
      {"p:lang()", false, 0},
      {"", false, 0},
      {" > ", false, 0},
  };
  for (const auto& c : cases) {
    ParsedSelector parsed;
    EXPECT_EQ(ParseStyleSelector(c.text, parsed), c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(parsed.specificity, c.specificity) << c.text;
      ASSERT_NE(parsed.components, nullptr) << c.text;
    } else {
      // A refused text must leave no half-built tree behind.
      EXPECT_EQ(parsed.components, nullptr) << c.text;
    }
  }
}

TEST(CssSelectorParse, CompoundComponents) {
  ParsedSelector parsed;
  ASSERT_TRUE(ParseStyleSelector("a:first-child.x", parsed));
  const SelectorComponent* root = parsed.components.get();
  // Without a combinator the root is a part of the compound itself, not a chain node; here it is
  // the :first-child part, although the element is written first.
  EXPECT_EQ(root->kind, kSelectorFirstChild);
  const SelectorComponent* cls = FindSelectorComponent(kSelectorClass, root);
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->value, "x");
  const SelectorComponent* element = FindSelectorComponent(kSelectorElement, root);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->value, "a");
  EXPECT_EQ(FindSelectorComponent(kSelectorId, root), nullptr);
}

TEST(CssSelectorParse, AttributeTests) {
  struct Case {
    const char* text;
    const char* name;
    const char* value;
    // An empty value turns the test into kAttrPresent, so "[title='']" parses the same as
    // "[title]".
    unsigned op;
  } cases[] = {
      {"[type=text]", "type", "text", kAttrEquals},
      {"[ class ~= b ]", "class", "b", kAttrHasWord},
      {"[lang|=en]", "lang", "en", kAttrDashPrefix},
      {"[title='x y']", "title", "x y", kAttrEquals},
      {"[title=\"a]b\"]", "title", "a]b", kAttrEquals},
      {"[title]", "title", "", kAttrPresent},
      {"[title='']", "title", "", kAttrPresent},
  };
  for (const auto& c : cases) {
    ParsedSelector parsed;
    ASSERT_TRUE(ParseStyleSelector(c.text, parsed)) << c.text;
    const SelectorComponent* test =
        FindSelectorComponent(kSelectorAttribute, parsed.components.get());
    ASSERT_NE(test, nullptr) << c.text;
    EXPECT_EQ(test->name, c.name) << c.text;
    EXPECT_EQ(test->value, c.value) << c.text;
    EXPECT_EQ(test->op, c.op) << c.text;
  }
}

TEST(CssSelectorParse, ChainRunsFromSubjectLeftwards) {
  ParsedSelector parsed;
  ASSERT_TRUE(ParseStyleSelector("div > p a", parsed));
  const SelectorComponent* node = parsed.components.get();
  const char* names[] = {"a", "p", "div"};
  // A node's kind is the combinator on its left: a space before a, > before p. The div has nothing
  // to its left and still carries kSelectorChild.
  const int kinds[] = {kSelectorDescendant, kSelectorChild, kSelectorChild};
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->kind, kinds[i]);
    ASSERT_NE(node->component, nullptr);
    EXPECT_EQ(node->component->value, names[i]);
    node = node->chain;
  }
  EXPECT_EQ(node, nullptr);
}

TEST(CssSelectorParse, ElementAndClassParts) {
  struct Case {
    const char* text;
    const char* elementPart;
    // Filled for a single compound of classes with or without an element name, the classes joined
    // by spaces. A lone "p", a combinator, :first-child or an attribute test leaves both parts
    // empty.
    const char* classPart;
  } cases[] = {
      {"p.note", "p", "note"},
      {".a.b", "", "a b"},
      {"p", "", ""},
      {"div p.note", "", ""},
      {"p.note:first-child", "", ""},
      {"p.note[title]", "", ""},
  };
  for (const auto& c : cases) {
    ParsedSelector parsed;
    ASSERT_TRUE(ParseStyleSelector(c.text, parsed)) << c.text;
    EXPECT_EQ(parsed.elementPart, c.elementPart) << c.text;
    EXPECT_EQ(parsed.classPart, c.classPart) << c.text;
  }
  ParsedSelector longClass;
  std::string classes;
  // The names cls0 to cls16 joined by single spaces come to 91 characters: 75 of names and 16
  // spaces.
  for (int i = 0; i < 17; ++i) classes += ".cls" + std::to_string(i);
  ASSERT_TRUE(ParseStyleSelector("p" + classes, longClass));
  EXPECT_LE(longClass.classPart.size(), size_t{ParsedSelector::kMaxClassPart});
}

TEST(CssSelectorParse, OverlongPartsAreRefusedWithoutCrashing) {
  ParsedSelector parsed;
  EXPECT_FALSE(ParseStyleSelector("p." + std::string(100, 'x'), parsed));
  EXPECT_FALSE(ParseStyleSelector("[" + std::string(50, 'n') + "]", parsed));
  // 49 characters still fit an attribute name; the 50 above do not.
  EXPECT_TRUE(ParseStyleSelector("[" + std::string(49, 'n') + "]", parsed));

  std::string many;
  for (int i = 0; i < 5000; ++i) many += "div > ";
  many += "p";
  EXPECT_FALSE(ParseStyleSelector(many, parsed));
  std::string compound = "p";
  for (int i = 0; i < 5000; ++i) compound += ":first-child";
  EXPECT_TRUE(ParseStyleSelector(compound, parsed));
  // The specificity is a plain sum without a cap per digit: 1 + 5000 * 256 = 1280001, or 0x138801,
  // so the class count carries into the digits of the ids.
  EXPECT_EQ(parsed.specificity, 1u + 5000u * 0x100);
}

}  // namespace
