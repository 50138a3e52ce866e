// The tree edits: fragment insertion, splits, moves out of inline ancestors, rejoining the
// selection, and the removal of what a deletion emptied.
#include <string>
#include <vector>

#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"
#include "tests/support/element_fixture.h"

namespace {

using namespace tag_code;

class TreeEdits : public ElementTest {
 protected:
  // The count drops only on a matching tag, since n-- is evaluated after the tag test. Nth(kTd, 2)
  // passes two cells and returns the third; with fewer matches the result is null.
  Element* Nth(LONG code, int n = 0) {
    for (Element* e = body; e; e = NextInSubtree(e, body)) {
      if (e->tagCode == code && n-- == 0) return e;
    }
    return nullptr;
  }
  // Compares the whole text of a run, so once an edit has split "abcd" the old string finds
  // nothing. Of several equal runs the first one met is returned.
  Element* RunOf(const char* chars) {
    for (Element* e = body; e; e = NextInSubtree(e, body)) {
      if (e->tagCode == kText && e->text.Equals(chars)) return e;
    }
    return nullptr;
  }
  std::string Body() const { return Tree(body); }
};

TEST_F(TreeEdits, AnInlineFragmentInTheBodyGetsAParagraphWithACaretRun) {
  MakeBody();
  Element* made = body->InsertTagText("<b>x</b>", 0, TRUE, FALSE, FALSE);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Body(), "body[p[b[\"x\"] \"\"]]");
  EXPECT_EQ(made->tagCode, kP);
  // The caret lands in the empty run behind the b, so typing goes on outside the bold text.
  EXPECT_EQ(window.document.cursorElement, made->lastChild);
}

TEST_F(TreeEdits, ALinkBesideALinkIsSetApart) {
  LoadBody("<p><a href=\"1\">a</a></p>");
  Element* p = body->firstChild;
  Element* link = Nth(kA);
  // The ID names the child after which the fragment goes. Two links would then touch, and the
  // separator run is put between them.
  p->InsertTagText("<a href=\"2\">b</a>", link->GetID(), TRUE, FALSE, FALSE);
  EXPECT_EQ(Tree(p), "p[a[\"a\"] \" | \" a[\"b\"]]");
}

TEST_F(TreeEdits, AHardSpaceStaysOneAndWordsDoNotRunTogether) {
  MakeBody();
  Element* made = body->InsertTagText("<p>a&nbsp;b</p>", 0, TRUE, FALSE, FALSE);
  ASSERT_NE(made, nullptr);
  // The literal is cut in two because a hex escape takes in as many hex digits as follow, and b is
  // one: "\xA0b" would be read as a single escape.
  EXPECT_EQ(Tree(made), "p[\"a\xC2\xA0" "b\"]");
}

TEST_F(TreeEdits, AFragmentThatDoesNotParseLeavesTheTreeAsItWas) {
  LoadBody("<p>ab</p>");
  Element* run = RunOf("ab");
  // Offset 1 lies between the two letters, so a split done too early would show up as two
  // paragraphs in Body().
  run->caretOffset = 1;
  const std::string before = Body();
  // The block branch would split the paragraph first: the fragment is parsed before.
  EXPECT_EQ(run->InsertTagText("<table><tr>", 0, TRUE, FALSE, TRUE), nullptr);
  EXPECT_EQ(Body(), before);
}

TEST_F(TreeEdits, EveryTopLevelNodeOfANamespacedFragmentGoesIn) {
  control.Namespaces = "xmlns:q=\"urn:q\"";
  MakeBody();
  // White space stands before, between and after the paragraphs. None of it may become a run in
  // the body, and the element returned is the first paragraph.
  Element* made = body->InsertTagText("\n  <p>one</p>\n  <p>two</p>\n", 0, TRUE, FALSE, FALSE);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->tagCode, kP);  // the white space before it was passed over
  EXPECT_EQ(Body(), "body[p[\"one\"] p[\"two\"]]");
}

TEST_F(TreeEdits, BlockContentAtACaretInsideAParagraphSplitsIt) {
  LoadBody("<p>abcd</p>");
  Element* run = RunOf("abcd");
  // Offset 2 cuts "abcd" into "ab" and "cd". The table cannot stay inside the paragraph, so it
  // goes between the halves as a child of the body.
  run->caretOffset = 2;
  Element* made = run->InsertTagText("<table><tr><td>t</td></tr></table>", 0, TRUE, FALSE, TRUE);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->tagCode, kTable);
  EXPECT_EQ(made->parent, body);
  EXPECT_EQ(made->prevSibling->tagCode, kP);
  EXPECT_EQ(made->nextSibling->tagCode, kP);
  EXPECT_EQ(Tree(made->prevSibling), "p[\"ab\"]");
  EXPECT_EQ(Tree(made->nextSibling), "p[\"cd\"]");
}

TEST_F(TreeEdits, ASplitDdStartsWithACaretRunAndADtDoesNot) {
  LoadBody("<dl><dd><b>a</b><i>b</i></dd><dt><b>c</b><i>d</i></dt></dl>");
  for (LONG code : {kDd, kDt}) {
    Element* item = Nth(code);
    // Both children are inline elements, so a text run at the front of the second half can only
    // have been added by the split.
    Element* second = item->BreakElement(item->firstChild->GetID(), FALSE);
    ASSERT_NE(second, nullptr);
    // One comparison serves both passes: for the dd both sides are true, for the dt both are
    // false. The code is printed to tell which pass failed.
    EXPECT_EQ(second->firstChild->tagCode == kText, code == kDd) << code;
  }
}

TEST_F(TreeEdits, LeavingABoldKeepsTheWeightOfAnotherBoldAncestor) {
  // The text stays bold through the outer strong-weighted span; the b's weight goes.
  LoadBody("<p><span style=\"font-weight: bold\"><b>x</b></span><b>y</b></p>");
  Element* x = RunOf("x");
  Element* y = RunOf("y");
  // Each run is the only content of its b, and the expected tree shows that the emptied b does not
  // stay behind.
  x->JumpOut(x->parent->GetID(), FALSE);
  y->JumpOut(y->parent->GetID(), FALSE);
  EXPECT_EQ(Tree(body), "body[p[span[\"x\"] \"y\"]]");
  EXPECT_GE(x->Style().weight, 600);
  EXPECT_LT(y->Style().weight, 600);
  EXPECT_NE(y->Style().weight, 100);  // not the lightest face: the regular one
}

TEST_F(TreeEdits, ALineBreakMovesOutOfOneLevelOrSplitsEvery) {
  LoadBody("<p><b><i>x</i></b></p>");
  Element* i = Nth(kI);
  Element* first = Make("br");
  // The break becomes the first child of the i. With nothing in front of it there is nothing to
  // split, so it only moves up one level, to stand before the i inside the b.
  i->InsertChild(first, 0, FALSE);
  first->MoveOutUntil(Nth(kB), FALSE);
  EXPECT_EQ(Tree(body->firstChild), "p[b[br i[\"x\"]]]");

  LoadBody("<p><b><i>x<br/>y</i></b></p>");
  Element* br = Nth(kBr);
  // Here text stands on both sides of the break, so the i and the b are both cut in two and the
  // break ends up between the halves, directly in the paragraph.
  br->MoveOutUntil(Nth(kB), FALSE);
  EXPECT_EQ(Tree(body->firstChild), "p[b[i[\"x\"]] br b[i[\"y\"]]]");
}

TEST_F(TreeEdits, TheSelectedRunsOfTwoParagraphsBecomeTheParagraphs) {
  LoadBody("<div><p>a<b>bc</b></p><p><i>de</i>f</p></div>");
  Element* div = body->firstChild;
  std::vector<Element*> list{RunOf("bc"), RunOf("de")};
  // The list is input and output: the runs go in, and their entries are replaced by the paragraphs
  // that now hold them. The unselected "a" and "f" keep paragraphs of their own, and the moved
  // text keeps its b or i.
  div->ReunionElements(list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->parent, div);
  EXPECT_EQ(list[1]->parent, div);
  EXPECT_EQ(Tree(div), "div[p[\"a\"] p[b[\"bc\"]] p[i[\"de\"]] p[\"f\"]]");
  EXPECT_EQ(Tree(list[0]), "p[b[\"bc\"]]");
  EXPECT_EQ(Tree(list[1]), "p[i[\"de\"]]");
}

TEST_F(TreeEdits, ACellSelectionEmptiesCellsAndTakesAWholeTable) {
  LoadBody("<table><tr><td>a</td><td>b</td></tr></table><table><tr><td>c</td></tr></table>");
  Element* a = Nth(kTd, 0);
  // Kept only to ask the registry about it later; the table itself is deleted by
  // RemoveEmptyContent.
  Element* second = Nth(kTable, 1);
  a->cellSelected = TRUE;
  // The third cell is the only one of the second table, so that table is selected as a whole and
  // goes. The first table also has an unselected cell, so it stays and the selected cell is merely
  // emptied down to a hard space.
  Nth(kTd, 2)->cellSelected = TRUE;
  body->RemoveEmptyContent();
  EXPECT_EQ(Tree(a), "td[\"\xC2\xA0\"]");
  EXPECT_FALSE(a->cellSelected);
  EXPECT_EQ(Tree(Nth(kTd, 1)), "td[\"b\"]");
  EXPECT_FALSE(window.document.registry.Contains(second));
  EXPECT_EQ(body->lastChild->tagCode, kTable);
}

TEST_F(TreeEdits, FullySelectedMeansFromTheFirstByteToTheEnd) {
  LoadBody("<p><b>caf\xC3\xA9</b></p>");
  Element* run = RunOf("caf\xC3\xA9");
  run->selected = TRUE;
  run->selectionStart = 0;
  // Offsets count bytes: the text has four characters but five bytes, so the end is 5. An end of 3
  // stops before the two-byte last character.
  run->selectionEnd = run->text.GetLength();
  EXPECT_TRUE(run->IsFullySelected());
  EXPECT_TRUE(run->parent->IsFullySelected());
  EXPECT_FALSE(body->firstChild->IsFullySelected());  // a block
  run->selectionEnd = 3;
  EXPECT_FALSE(run->IsFullySelected());
}

TEST_F(TreeEdits, SwitchingParentsPutsTheOuterInside) {
  LoadBody("<p><b><span>x</span></b></p>");
  // Called on the inner element: the span takes the place of its parent b, and the b moves inside
  // it around the text.
  Nth(kSpan)->SwitchParent();
  EXPECT_EQ(Tree(body->firstChild), "p[span[b[\"x\"]]]");
}

TEST_F(TreeEdits, AnEmptyChainGoesAndOneEndingInContentStays) {
  struct Case {
    const char* markup;
    bool removed;
  } cases[] = {
      {"<p><b><i></i></b></p>", true},  {"<p><b><i>x</i></b></p>", false},
      {"<p><b><br/></b></p>", false},   {"<p><b><img src=\"a\"/></b></p>", false},
  };
  for (const Case& c : cases) {
    LoadBody(c.markup);
    Element* b = Nth(kB);
    // The load's caret runs beside the content do not count as content.
    for (Element* e = b->firstChild; e;) {
      // Fetched first, since e may be deleted in the next line.
      Element* next = e->nextSibling;
      // The count check spares an only child, so this loop can never empty the b itself and decide
      // the case beforehand.
      if (e->IsEmptyTextRun() && b->childCount > 1) b->DeleteElement(e);
      e = next;
    }
    EXPECT_EQ(Element::RemoveIfEmpty(b) != FALSE, c.removed) << c.markup;
  }
}

TEST_F(TreeEdits, AParagraphBesideAnImageInALinkGoesOutsideTheLink) {
  LoadBody("<p><a href=\"x\"><img src=\"i\"/></a></p>");
  Element* img = Nth(kImg);
  // Offset 1 on an image means behind it, at the end of the link. The new run therefore goes after
  // the link, where typed text does not become part of it.
  img->caretOffset = 1;
  Element* run = img->InsertTextBlock();
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->parent, body->firstChild);
  EXPECT_EQ(run->prevSibling, Nth(kA));
  EXPECT_EQ(window.document.cursorElement, run);
}

TEST_F(TreeEdits, WrappedPiecesTakeTheAttributesOfTheEditedOne) {
  LoadBody("<p><a href=\"1\">x</a><a href=\"1\">y</a><a href=\"1\">z</a></p>");
  Element* first = Nth(kA, 0);
  Element* middle = Nth(kA, 1);
  Element* last = Nth(kA, 2);
  // The shared group number marks the three links as pieces of one element. The change is made on
  // the middle piece, so it has to travel both backwards and forwards.
  for (Element* e : {first, middle, last}) e->SetWrapGroup(77);
  middle->SetAttribute("href", "2");
  middle->ChangeWrappedInlineElement();
  CString href;
  first->GetAttribute("href", href);
  EXPECT_EQ(href, "2");
  last->GetAttribute("href", href);
  EXPECT_EQ(href, "2");
}

TEST_F(TreeEdits, ACellKeepsItsOnlyParagraphWhenItCarriesAttributes) {
  LoadBody("<table><tr><td><p class=\"x\">a</p></td><td><p>b</p></td></tr></table>");
  // A plain paragraph that is the only child of its cell is dissolved into the cell. The first one
  // has a class that would be lost with it, so it stays.
  body->NormalizeChildren();
  EXPECT_EQ(Tree(Nth(kTd, 0)), "td[p[\"a\"]]");
  EXPECT_EQ(Tree(Nth(kTd, 1)), "td[\"b\"]");
}

}  // namespace
