/*
 * Runs repair passes over small trees and compares the result with an expected text form. For
 * whole elements, the fixture loads markup into the body, one pass changes the tree in place, and
 * the body is printed as nested brackets with quoted text runs. Whitespace is tested on single
 * runs that belong to no tree.
 */
#include <gtest/gtest.h>

#include <string>

#include "layout/kinds/text_run.h"
#include "tests/support/element_fixture.h"

namespace {

class ElementRepairTest : public ElementTest {
 protected:
  std::string Normalized(const std::string& markup) {
    LoadBody(markup)->NormalizeChildren();
    return Tree(body);
  }
  std::string WithCaretPlaces(const std::string& markup) {
    int state = 2;
    LoadBody(markup)->InsertCaretPlaces(state);
    return Tree(body);
  }
};

TEST_F(ElementRepairTest, NormalizeChildren) {
  // A cell's single paragraph gives way to its text, while two paragraphs stay. Bare text in a
  // form gets a p, but a div when a paragraph stands beside it.
  struct Case {
    const char* markup;
    const char* tree;
  } cases[] = {
      // A line break first in an i inside a b leaves the i only; one in the middle splits both.
      {"<p><b><i><br/>x</i></b></p>", "body[p[b[br i[\"x\"]]]]"},
      {"<p><b><i>x<br/>y</i></b></p>", "body[p[b[i[\"x\"]] br b[i[\"y\"]]]]"},
      {"<p><b>x<br/></b></p>", "body[p[b[\"x\"] br]]"},
      {"<p>&#160;</p>", "body[p[\"\"]]"},
      {"<table><tr><td><p>x</p></td></tr></table>", "body[table[tr[td[\"x\"]]]]"},
      {"<table><tr><td><p>x</p><p>y</p></td></tr></table>",
       "body[table[tr[td[p[\"x\"] p[\"y\"]]]]]"},
      {"<form>a<p>b</p></form>", "body[form[div[\"a\" p[\"b\"]]]]"},
      {"<form>a</form>", "body[form[p[\"a\"]]]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Normalized(c.markup), c.tree) << c.markup;
}

TEST_F(ElementRepairTest, TheSplitCopyKeepsTheAttributes) {
  // The printed tree is dropped; the test needs the change left in body, p[b br b], whose first
  // and last children are the two halves.
  Normalized("<p><b class=\"k\">x<br/>y</b></p>");
  CString value;
  EXPECT_TRUE(body->firstChild->firstChild->GetAttribute("class", value));
  EXPECT_EQ(value, "k");
  EXPECT_TRUE(body->firstChild->lastChild->GetAttribute("class", value));
}

TEST_F(ElementRepairTest, InsertCaretPlaces) {
  // An empty string in the expected tree is an inserted run. Text already on both sides of a link
  // leaves nothing to insert.
  struct Case {
    const char* markup;
    const char* tree;
  } cases[] = {
      {"<p>x<br/></p>", "body[p[\"x\" br \"\"]]"},
      {"<p><img src=\"a\"/></p>", "body[p[\"\" img]]"},
      {"<p><img src=\"a\"/><img src=\"b\"/>x</p>", "body[p[\"\" img \"\" img \"x\"]]"},
      {"<p><a name=\"n\"/>x</p>", "body[p[\"\" a \"x\"]]"},
      {"<p>x<b>y</b></p>", "body[p[\"x\" b[\"y\"] \"\"]]"},
      {"<p>x<a href=\"h\">y</a>z</p>", "body[p[\"x\" a[\"y\"] \"z\"]]"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithCaretPlaces(c.markup), c.tree) << c.markup;
}

// Line breaks and tabs at the edges vanish, while spaces there shrink to one. The expected "\x01"
// "b" is two literals because "\x01b" would be read as a single hex escape.
TEST(TextRun, NormalizeWhitespace) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"\r\n\ta  b\n", "a b"},
      {"  a\t\tb  ", " a b "},
      {"a \x01 b", "a \x01" "b"},
      {"\xC3\xA0\n\xC3\xA0", "\xC3\xA0 \xC3\xA0"},
      {"\n\t\r", ""},
  };
  TestDocument doc;
  for (const Case& c : cases) {
    auto* run = static_cast<Text*>(doc.MakeText(c.in));
    run->NormalizeWhitespace();
    EXPECT_STREQ(run->text.GetBuffer(), c.out) << c.in;
    delete run;
  }
}

}  // namespace
