// An element's place in the tree as text: paths, the attribute XML, the tags around a fragment
// and the plain text of a subtree.
#include <gtest/gtest.h>

#include <string>

#include "layout/tree/element_paths.h"
#include "tests/support/element_fixture.h"
#include "tests/support/well_formed.h"

namespace {

// Takes the length from the buffer instead of looking for a terminator, so a length that does not
// fit the characters fails the comparison.
std::string Str(const StrBuf& text) { return std::string(text.GetBuffer(), static_cast<size_t>(text.GetLength())); }

class ElementPaths : public ElementTest {
 protected:
  // The buffer starts with "stale" text: a form that appended instead of replacing would show it,
  // and for a null element it has to come back untouched.
  std::string Path(Element* e, int mode) {
    StrBuf out("stale");
    BuildElementPath(e, out, mode);
    return Str(out);
  }
};

TEST_F(ElementPaths, EveryFormNamesTheAncestorsFromTheBody) {
  Element* body = LoadBody("<p>x</p><p class=\"c&amp;d\" id=\"i\"><b>y</b></p>");
  Element* b = body->lastChild->firstChild;
  ASSERT_EQ(b->GetTagName(), "b");
  using namespace element_path;
  EXPECT_EQ(Path(b, kTagNames), "body,p,b");
  EXPECT_EQ(Path(b, kSlashes), "/body/p/b");
  // Indexes count from 1: the second paragraph is p[2], while body and b have nothing before them
  // and get 1.
  EXPECT_EQ(Path(b, kIndexed), "/body[1]/p[2]/b[1]");
  // A text run gives its parent's path.
  EXPECT_EQ(Path(b->firstChild, kIndexed), "/body[1]/p[2]/b[1]");
  const std::string xml = Path(b, kXml);
  // The ampersand of the class value comes out escaped once, not twice, and the attributes keep
  // the order of the markup.
  EXPECT_EQ(xml,
            "<elt><name>body</name><index>1</index></elt>"
            "<elt><name>p</name><index>2</index><attr><name>class</name><value>c&amp;d</value></attr>"
            "<attr><name>id</name><value>i</value></attr></elt>"
            "<elt><name>b</name><index>1</index></elt>");
  EXPECT_WELL_FORMED(xml);
  // This form drops the id but keeps name, index and class.
  EXPECT_EQ(Path(b->parent, kXmlClassOnly),
            "<elt><name>body</name><index>1</index></elt>"
            "<elt><name>p</name><index>2</index><attr><name>class</name><value>c&amp;d</value></attr></elt>");
  EXPECT_EQ(Path(nullptr, kIndexed), "stale");
}

TEST_F(ElementPaths, TheAttributeXmlEscapesNamesAndValues) {
  Element* a = Make("a");
  a->SetAttribute("title", "Tom & \"Jerry\" <3");
  a->SetAttribute("href", "x");
  StrBuf out("stale");
  BuildAttributeXml(a, out);
  EXPECT_EQ(Str(out),
            "<attributes><attr><name>title</name><value>Tom &amp; &quot;Jerry&quot; &lt;3</value></attr>"
            "<attr><name>href</name><value>x</value></attr></attributes>");
  EXPECT_WELL_FORMED(Str(out));
  // For a null element only well-formed output is asked for; the exact text is left open.
  BuildAttributeXml(nullptr, out);
  EXPECT_WELL_FORMED(Str(out));
  delete a;
}

TEST_F(ElementPaths, AFragmentIsWrappedInTheTagsUpToTheStop) {
  Element* body = LoadBody("<div id=\"d\"><p id=\"p\" class=\"k\"><b id=\"b\">a &lt;&amp; b</b></p></div>");
  Element* b = body->firstChild->firstChild->firstChild;
  Element* run = b->firstChild;
  StrBuf markup("<i>x</i>");
  // The walk goes outward from b and ends before the div whose ID is the stop. The p loses its id
  // on the way, while b, where the walk starts, keeps its own.
  EXPECT_EQ(b->GetTagCodeWithParent(markup, body->firstChild->GetID(), FALSE), 1);
  EXPECT_EQ(Str(markup), "<p class=\"k\"><b id=\"b\"><i>x</i></b></p>");
  markup = "<i>x</i>";
  // TRUE drops the id of the starting element too. The markup is wrapped in place, so it was reset
  // first.
  b->GetTagCodeWithParent(markup, body->firstChild->GetID(), TRUE);
  EXPECT_EQ(Str(markup), "<p class=\"k\"><b><i>x</i></b></p>");
  // A text run's text goes in escaped; without the stop the walk ends after the body.
  markup = "";
  run->GetTagCodeWithParent(markup, 0, FALSE);
  // Now b is an ancestor of the start, so its id goes although the flag is FALSE.
  EXPECT_EQ(Str(markup), "<body><div><p class=\"k\"><b>a &lt;&amp; b</b></p></div></body>");
  EXPECT_WELL_FORMED(Str(markup));
  markup = "kept";
  // With the element itself as the stop there is nothing to wrap: the result is 0 and the text
  // stays.
  EXPECT_EQ(b->GetTagCodeWithParent(markup, b->GetID(), FALSE), 0);
  EXPECT_EQ(Str(markup), "kept");
}

TEST_F(ElementPaths, TheAncestorTagPathEndsWithTheRunAndItsText) {
  Element* body = LoadBody("<p><b>hi</b></p>");
  Element* run = body->firstChild->firstChild->firstChild;
  StrBuf out;
  EXPECT_EQ(run->GetAncestorTagPath(out), 1);
  // The run is written as its ID in eight hex digits and its text; no closing tags follow.
  EXPECT_EQ(Str(out), "<body><p><b>" + Str(StrBuf().Format("<%08X hi>", run->GetID())));
  run->parent->GetAncestorTagPath(out);
  EXPECT_EQ(Str(out), "<body><p><b>");
}

TEST_F(ElementPaths, CollectedTextSeparatesBlocksByOneSpace) {
  // The space after "a" in the second row is not doubled by the block that follows. In the third,
  // the br gives one space and the inline b none.
  struct Case {
    const char* markup;
    const char* text;
  } cases[] = {
      {"<p>a</p><p>b</p>", "a b"},
      {"<div>a <p>b</p></div>", "a b"},
      {"<p>a<br/>b<b>c</b></p>", "a bc"},
  };
  for (const Case& c : cases) {
    Element* body = LoadBody(c.markup);
    StrBuf out;
    // Begins at 0 for every body, together with an empty buffer.
    int state = 0;
    EXPECT_EQ(CollectText(body, out, state, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(Str(out), c.text) << c.markup;
  }
}

TEST_F(ElementPaths, CollectingSelectsTheRunsUnderARangeAndFindsTheSelection) {
  Element* body = LoadBody("<p>ab</p><p>cd</p>");
  Element* first = body->firstChild->firstChild;
  Element* second = body->lastChild->firstChild;
  StrBuf out;
  int state = 0;
  // "ab cd": from the very first character to the "c".
  CollectText(body, out, state, 1, 0, 4, nullptr);
  // The runs are joined by one space, so "cd" begins at 3. The range 0 to 4 covers the whole first
  // run and ends at 4 - 3 = 1 in the second.
  EXPECT_TRUE(first->selected);
  EXPECT_EQ(first->selectionStart, 0);
  EXPECT_EQ(first->selectionEnd, 2);  // held at the run's length
  EXPECT_TRUE(second->selected);
  EXPECT_EQ(second->selectionStart, 0);
  EXPECT_EQ(second->selectionEnd, 1);

  first->selected = FALSE;
  second->selectionStart = 1;
  second->selectionEnd = 2;
  // Now the other way round: the selection 1 to 2 in "cd" has to come back as 3 + 1 = 4 and 3 + 2
  // = 5. The -1 values show that both ends are written.
  int range[2] = {-1, -1};
  out.Empty();
  state = 0;
  CollectText(body, out, state, 0, 0, 0, range);
  EXPECT_EQ(range[0], 4);
  EXPECT_EQ(range[1], 5);
}

}  // namespace
