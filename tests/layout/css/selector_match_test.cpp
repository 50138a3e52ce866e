/*
 * Checks selector matching against small element trees, and the class-list helpers beside it. The
 * fixture builds the tree with Add, parses a selector in Matches and hands its components to
 * MatchesSelector; MakeRule does the like for rules with a group of selectors. MakeBody has to run
 * before Add, since the elements hang below the body it makes. One test compares the sheet's
 * indexed lookup with a scan over every rule, and the last ones edit class text either in a plain
 * string or on an element.
 */
#include "layout/css/selector_match.h"

#include <gtest/gtest.h>

#include <string>

#include "layout/css/css_loader.h"
#include "layout/css/css_selector.h"
#include "layout/css/style_rule.h"
#include "tests/support/element_fixture.h"

namespace {

class SelectorMatchTest : public ElementTest {
 protected:
  // An empty tag adds a text run with the text "t", so a test can put text between elements.
  Element* Add(Element* parent, const char* tag,
               std::initializer_list<std::pair<const char*, const char*>> attributes = {}) {
    Element* e = tag[0] ? Make(tag) : MakeText("t");
    for (const auto& [name, value] : attributes) e->attributes.Set(name, value);
    parent->AppendChild(e);
    return e;
  }
  bool Matches(const char* selector, const Element* e, bool ignoreClasses = false) {
    ParsedSelector parsed;
    // A text the parser refuses counts as no match, which is why "p::first-line" can stand in the
    // tables with false.
    if (!ParseStyleSelector(selector, parsed)) return false;
    return MatchesSelector(e, parsed.components.get(), ignoreClasses);
  }
  static StyleRule MakeRule(std::initializer_list<const char*> selectors) {
    StyleRule rule;
    for (const char* text : selectors) {
      StyleSelector selector;
      selector.text = text;
      rule.selectors.push_back(std::move(selector));
    }
    // Fills in each selector's specificity and marks the rule invalid if one of them does not
    // parse, so it has to come after the last push_back.
    ComputeRuleSpecificities(rule);
    return rule;
  }
};

TEST_F(SelectorMatchTest, CompoundsAndAttributes) {
  MakeBody();
  // The paragraph below has no lang of its own, so ":lang(en)" has to find this en-US on its
  // parent.
  Element* div = Add(body, "div", {{"lang", "en-US"}});
  // The empty title is deliberate input: "[title]" does not match an attribute whose value is
  // empty, while "[id]" matches the filled id.
  Element* p = Add(div, "p", {{"id", "main"}, {"class", "a b c"}, {"title", ""}});
  // "english" begins with "en" but has no dash after it, so "[lang|=en]" fails. It also overrides
  // the div's en-US, so ":lang(en)" fails as well.
  Element* input = Add(div, "input", {{"type", "text"}, {"lang", "english"}});
  struct Case {
    const char* selector;
    const Element* element;
    bool matches;
  } cases[] = {
      {"p", p, true},
      {"P", p, false},
      {"*", p, true},
      {"#main", p, true},
      {"#Main", p, false},
      {"p.a.c", p, true},
      {".a.d", p, false},
      {".b", input, false},
      {"[class~=b]", p, true},
      {"[class=b]", p, false},
      {"[title]", p, false},
      {"[id]", p, true},
      {"input[type=text]", input, true},
      {"input[type=Text]", input, false},
      {"p[type=text]", input, false},
      {"[lang|=en]", div, true},
      {"[lang|=en]", input, false},
      {"[lang|=en-US]", div, true},
      {":lang(en)", p, true},
      {":lang(en)", input, false},
      {"p:first-line", p, false},
      {"p::first-line", p, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Matches(c.selector, c.element), c.matches) << c.selector;
  // The paragraph has neither x nor y; with classes ignored only the element name is left to test.
  EXPECT_TRUE(Matches("p.x.y", p, true));
  EXPECT_FALSE(Matches("div.x p.y", p, true));  // only the subject's classes are ignored
}

TEST_F(SelectorMatchTest, SiblingsAndFirstChild) {
  MakeBody();
  Element* div = Add(body, "div");
  Element* h1 = Add(div, "h1");
  // This run stands between h1 and the first p, and "h1 + p" must look past it to the nearest
  // element.
  Add(div, "");
  Element* p1 = Add(div, "p");
  Element* p2 = Add(div, "p");
  Element* lead = Add(body, "");
  Element* p3 = Add(body, "p");
  (void)lead;
  EXPECT_TRUE(Matches("h1 + p", p1));
  EXPECT_FALSE(Matches("h1 + p", p2));
  EXPECT_TRUE(Matches("h1 + p + p", p2));
  EXPECT_TRUE(Matches("h1:first-child", h1));
  EXPECT_FALSE(Matches("p:first-child", p3));  // a text run before it counts
  // The element before p3 is the div; the paragraphs inside that div are not siblings of p3.
  EXPECT_FALSE(Matches("p + p", p3));
}

TEST_F(SelectorMatchTest, CombinatorsReadLeftToRight) {
  // body > div > p > span > p > a: the a's nearest p is not a child of the div, the outer is.
  MakeBody();
  Element* div = Add(body, "div");
  Element* outerP = Add(div, "p");
  Element* span = Add(outerP, "span");
  Element* innerP = Add(span, "p");
  Element* a = Add(innerP, "a");
  Element* b = Add(span, "b");
  struct Case {
    const char* selector;
    const Element* element;
    bool matches;
  } cases[] = {
      {"div > p a", a, true},
      {"div > p b", b, true},
      {"div > p > a", a, false},
      {"span > p > a", a, true},
      {"div p a", a, true},
      {"body > p a", a, false},
      {"div > span a", a, false},
      {"div span > p > a", a, true},
      {"p > span > p a", a, true},
      {"div > p", innerP, false},
      {"div > p", outerP, true},
      {"span p + a", a, false},
      {"ul li", a, false},
      {"div >", outerP, true},  // an empty subject matches any child of a div
  };
  for (const auto& c : cases)
    EXPECT_EQ(Matches(c.selector, c.element), c.matches) << c.selector;
}

TEST_F(SelectorMatchTest, LongSelectorsOnDeepTreesStayCheap) {
  MakeBody();
  Element* e = body;
  for (int i = 0; i < 200; ++i) e = Add(e, "div");
  std::string selector;
  for (int i = 0; i < 60; ++i) selector += "div ";
  EXPECT_TRUE(Matches((selector + "div").c_str(), e));
  EXPECT_FALSE(Matches((selector + "p").c_str(), e));
  // The 60 divs could be laid over the 199 above e in an astronomical number of ways, and no p
  // stands above any of them. A matcher that tried each way would not finish here.
  EXPECT_FALSE(Matches(("p " + selector + "div").c_str(), e));
}

TEST_F(SelectorMatchTest, GroupsPickFirstOrMostSpecific) {
  MakeBody();
  Element* h1 = Add(body, "h1", {{"class", "big"}});
  StyleRule rule = MakeRule({"h2", "h1", ".big", "h1.big"});
  const StyleSelector* first = FindMatchingSelector(h1, rule, false);
  ASSERT_NE(first, nullptr);
  // The first match in list order wins, although later selectors in the group are more specific.
  EXPECT_EQ(first->text, "h1");
  EXPECT_EQ(first->specificity, 1u);
  const StyleSelector* best = FindMostSpecificSelector(h1, rule, false);
  ASSERT_NE(best, nullptr);
  // Of the three that match, h1 has 1, .big has 0x100 and h1.big has 0x101.
  EXPECT_EQ(best->text, "h1.big");
  EXPECT_EQ(GetSelectorClassNames(*best), "big");

  StyleRule invalid = MakeRule({"h1", "a:hover"});
  EXPECT_TRUE(invalid.invalid);
  // One selector that does not parse takes the whole rule out, even though h1 alone would match.
  EXPECT_EQ(FindMatchingSelector(h1, invalid, false), nullptr);
}

// Matching tests only the rules the sheet's index offers an element; the answer must be that of
// testing every rule, in the same order and with the same specificities.
TEST_F(SelectorMatchTest, IndexedMatchingGivesTheFullScansAnswer) {
  const char* const selectors[] = {
      "p", "P", "*", "#main", "#Main", "p#main", "div #main", ".a", ".b.c", "p.a.c", ".A",
      ".d", "div.x > p.a", "div p", "div > p", "body .b", "h1 + p", "p + p", "[id]",
      "[class~=b]", "[title]", "[lang|=en] *", ":first-child", "p:first-child", ":lang(en)",
      "p:first-line", "#main.a.b", "custom-tag", "span, .b, #other", "div .d, em", "a:hover",
      "p[title=x]", "*.a", "* > .c", "x y z", "div div div p", ".tab", ".a\tb",
  };
  std::string sheetText;
  // Each entry becomes a rule of its own, so a difference between index and scan points to one
  // selector.
  for (const char* selector : selectors) sheetText += std::string(selector) + " { color: red }\n";
  StyleSheet sheet;
  ParseStyleSheetText(sheet, sheetText);

  MakeBody();
  Element* div = Add(body, "div", {{"class", "x"}, {"lang", "en-GB"}});
  Element* h1 = Add(div, "h1");
  Element* p = Add(div, "p", {{"id", "main"}, {"class", "a  b c"}, {"title", "x"}});
  // Padded class text and an empty id test how the index splits words and treats an id without
  // characters.
  Element* second = Add(div, "p", {{"class", " d "}, {"id", ""}});
  Element* upper = Add(div, "P", {{"class", "A"}});
  Element* custom = Add(second, "custom-tag", {{"class", "tab\tother"}});
  Element* run = Add(p, "");
  Element* deep = Add(Add(Add(div, "div"), "div"), "p");
  for (const Element* e : {body, div, h1, p, second, upper, custom, run, deep}) {
    std::vector<MatchedRule> indexed;
    CollectMatchingRules(*e, &sheet, indexed);
    // Pairs of rule address and specificity, so comparing the two lists checks membership, order
    // and specificity at once.
    std::vector<std::pair<const StyleRule*, unsigned>> scanned, offered;
    for (StyleRule* rule = sheet.Head(); rule; rule = rule->next) {
      unsigned specificity = 0;
      if (FindMostSpecificSelector(e, *rule, false, &specificity))
        scanned.emplace_back(rule, specificity);
    }
    for (const MatchedRule& m : indexed) offered.emplace_back(m.rule, m.specificity);
    EXPECT_EQ(offered, scanned) << e->GetTagName().str();
  }

  // The rules a paragraph takes, by their text.
  std::vector<MatchedRule> matched;
  CollectMatchingRules(*p, &sheet, matched);
  std::string texts;
  for (const MatchedRule& m : matched) texts += m.rule->selectorText + "|";
  // Spelled out because the comparison above would also pass if index and scan were wrong in the
  // same way. ":first-child" and "p + p" are absent since the h1 comes directly before this
  // paragraph.
  EXPECT_EQ(texts,
            "p|*|#main|p#main|div #main|.a|.b.c|p.a.c|div.x > p.a|div p|div > p|body .b|h1 + p|"
            "[id]|[class~=b]|[title]|[lang|=en] *|:lang(en)|#main.a.b|span, .b, #other|"
            "p[title=x]|*.a|* > .c|");

  // A rule appended after the index was made is offered too.
  ParseStyleSheetText(sheet, ".c { color: blue }");
  // Clears the earlier result, so that the checks below speak for the second call alone.
  matched.clear();
  CollectMatchingRules(*p, &sheet, matched);
  // Stops the test here if nothing matched, as back() on an empty vector is undefined.
  ASSERT_FALSE(matched.empty());
  EXPECT_EQ(matched.back().rule->selectorText, ".c");
}

TEST(ClassTokens, HasWordInListAndHasClass) {
  EXPECT_TRUE(HasWordInList("a b c", "b", true));
  EXPECT_FALSE(HasWordInList("a bc", "b", true));
  // With false as the last argument a word need not match in full, so "b" is found in "bc".
  EXPECT_TRUE(HasWordInList("a bc", "b", false));
  // The search must not give up at the b inside "ab" but go on to the separate word.
  EXPECT_TRUE(HasWordInList("ab b", "b", true));
  EXPECT_FALSE(HasWordInList("", "b", true));
  EXPECT_FALSE(HasWordInList(nullptr, "b", true));
  CString text("x  y");
  // Without an element the class text comes from the string passed in; the double space does not
  // yield an empty class, as the "" check below shows.
  EXPECT_TRUE(HasClass(nullptr, "y", &text));
  EXPECT_FALSE(HasClass(nullptr, "X", &text));
  EXPECT_FALSE(HasClass(nullptr, "", &text));
  EXPECT_FALSE(HasClass(nullptr, "x", nullptr));
}

TEST(ClassTokens, ModifyClassText) {
  struct Case {
    const char* before;
    const char* name;
    // Toggle removes a class that is there and adds one that is not; add makes no duplicate;
    // remove takes out every occurrence, so "b a b c" becomes "a c"; replace with an empty string
    // works as a remove. An empty name leaves the text as it was.
    int mode;
    const char* replacement;
    const char* after;
  } cases[] = {
      {"a b", "b", kClassToggle, nullptr, "a"},
      {"a", "b", kClassToggle, nullptr, "a b"},
      {"b", "b", kClassToggle, nullptr, ""},
      {"", "b", kClassToggle, nullptr, "b"},
      {"a", "b", kClassAdd, nullptr, "a b"},
      {"a b", "b", kClassAdd, nullptr, "a b"},
      {"ab", "b", kClassAdd, nullptr, "ab b"},
      {"b a b c", "b", kClassRemove, nullptr, "a c"},
      {"ab b", "b", kClassRemove, nullptr, "ab"},
      {"a b c", "b", kClassReplace, "x", "a x c"},
      {"a b", "b", kClassReplace, "b", "a b"},
      {"a b", "b", kClassReplace, "", "a"},
      {"b", "b", kClassReplace, "bb", "bb"},
      {"a b", "", kClassToggle, nullptr, "a b"},
  };
  for (const auto& c : cases) {
    CString text(c.before);
    // With a null element the edit is made in the string itself, which is then read back.
    ModifyClassAttribute(nullptr, c.name, c.mode, c.replacement, &text);
    EXPECT_EQ(text.str(), c.after) << c.before << " / " << c.name << " / " << c.mode;
  }
}

TEST_F(SelectorMatchTest, ModifyClassAttributeWritesTheAttribute) {
  MakeBody();
  Element* p = Add(body, "p", {{"class", "a"}});
  ModifyClassAttribute(p, "b", kClassAdd, nullptr);
  CString value;
  ASSERT_TRUE(p->GetAttribute("class", value));
  EXPECT_EQ(value.str(), "a b");
  ModifyClassAttribute(p, "a", kClassRemove, nullptr);
  ModifyClassAttribute(p, "b", kClassRemove, nullptr);
  // Removing the last class drops the attribute altogether instead of leaving it empty.
  EXPECT_FALSE(p->GetAttribute("class", value));
}

}  // namespace
