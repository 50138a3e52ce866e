// Splitting inline elements, their pieces, first words and minimum widths (8 px a character).
#include "layout/flow/word_breaks.h"
#include "tests/layout/flow/layout_fixture.h"

namespace {

using InlineSplitTest = LayoutTest;

TEST(WordBreaks, LinesBreakAfterTheseCharactersOnly) {
  for (char32_t c : {U' ', U'!', U'%', U')', U'*', U'-', U'?', U']', U'}', U'\u2013', U'\u00F8'})
    EXPECT_TRUE(IsBreakableAfter(c)) << static_cast<unsigned>(c);
  for (char32_t c : {U'a', U'(', U',', U'.', U'/', U';', U'\u0096', U'\u2014'})
    EXPECT_FALSE(IsBreakableAfter(c)) << static_cast<unsigned>(c);
  // The byte 0x96 inside a character (here the last byte of U+2016) is no en dash.
  EXPECT_EQ(flow::FirstBreakEnd(StrBuf("a\xE2\x80\x96" "b c")), 6);
  EXPECT_EQ(flow::FirstBreakEnd(StrBuf("x\xE2\x80\x93y")), 4);  // after the en dash
  EXPECT_EQ(flow::FirstBreakEnd(StrBuf("word")), -1);
}

TEST_F(InlineSplitTest, TheFirstWordEndsAtItsFirstBreakOpportunity) {
  Lay("<p>well-known word</p><p>word</p><p>word </p><p>a\xE2\x80\x93" "b c</p>"
      "<p><img width=\"30\" height=\"10\"/>x</p>");
  struct Case {
    std::initializer_list<int> path;
    LONG extent;
  } cases[] = {
      {{0}, 5 * 8},  // "well-"
      {{1}, 0},      // no opportunity
      {{2}, 0},      // only the last character
      {{3}, 2 * 8},  // after the en dash
      {{4}, 30},     // an image gives its width
  };
  for (const Case& c : cases) {
    SIZE size;
    GetFirstWordExtent(At(c.path), size);
    EXPECT_EQ(size.cx, c.extent) << At(c.path)->firstChild->text.GetBuffer();
  }
  // A sliver in front (an empty run) is passed over.
  Element* p = At({1});
  Element* empty = Add(p, "");
  p->UnlinkChild(empty);
  p->LinkFirst(empty);
  p->lastChild->text = "ab cd";
  SIZE size;
  GetFirstWordExtent(p, size);
  EXPECT_EQ(size.cx, 3 * 8);
}

TEST_F(InlineSplitTest, AnInlineElementKeepsWhatFitsAndAPieceTakesTheRest) {
  Lay("<p><b>aaa bbb ccc</b></p>");
  Element* b = Find(tag_code::kB);
  LONG free = 64;  // "aaa bbb "
  Element* piece = b->WrapToWidth(free, 0);
  ASSERT_NE(piece, b);
  EXPECT_FALSE(piece->IsLinked());
  EXPECT_FALSE(piece->isWrappedPiece);
  EXPECT_EQ(b->GetWrapGroup(), b->GetID());
  EXPECT_EQ(piece->GetWrapGroup(), b->GetID());
  EXPECT_EQ(b->box.right, 64);
  EXPECT_EQ(Tree(b), "b[\"aaa bbb \"]");
  EXPECT_EQ(Tree(piece), "b[\"ccc\"]");
  delete piece;
  // Only inline elements split.
  LONG room = 8;
  EXPECT_EQ(At({0})->WrapToWidth(room, 0), At({0}));
}

TEST_F(InlineSplitTest, AnExactFitSplitsAfterTheChildThatFills) {
  Lay("<p><b>aaaa<i>bbbb</i>cccc</b></p>");
  Element* b = Find(tag_code::kB);
  LONG free = 64;
  Element* piece = b->WrapToWidth(free, 0);
  ASSERT_NE(piece, b);
  EXPECT_EQ(Tree(b), "b[\"aaaa\" i[\"bbbb\"]]");
  EXPECT_EQ(Tree(piece), "b[\"cccc\"]");
  delete piece;
}

TEST_F(InlineSplitTest, AForcedSplitPassesSliversAndSplitsAfterTheFirstWiderChild) {
  Lay("<p><b>xxxx<i>yy</i></b></p>");
  Element* b = Find(tag_code::kB);
  Element* empty = Add(b, "");
  b->UnlinkChild(empty);
  b->LinkFirst(empty);
  LONG free = 8;
  Element* piece = b->WrapToWidth(free, 1);
  ASSERT_NE(piece, b);
  EXPECT_EQ(Tree(b), "b[\"\" \"xxxx\"]");
  EXPECT_EQ(Tree(piece), "b[i[\"yy\"]]");
  EXPECT_EQ(b->box.right, 32);
  delete piece;
}

TEST_F(InlineSplitTest, PiecesKnowWhetherTheyAreFirstMiddleOrLast) {
  Lay("<p style=\"width: 64px\"><b>aaa bbb ccc ddd eee fff</b> <i>x</i></p>");
  std::vector<Element*> pieces;
  Element* first = Find(tag_code::kB, 0);
  Element* middle = Find(tag_code::kB, 1);
  Element* last = Find(tag_code::kB, 2);
  EXPECT_EQ(first->GetWrappedInlineBrothers(pieces), -1);
  EXPECT_EQ(pieces, (std::vector<Element*>{middle, last}));
  EXPECT_EQ(middle->GetWrappedInlineBrothers(pieces), 2);
  EXPECT_EQ(last->GetWrappedInlineBrothers(pieces), 1);
  EXPECT_EQ(pieces, (std::vector<Element*>{first, middle}));
  Element* whole = Find(tag_code::kI);
  EXPECT_EQ(whole->GetWrappedInlineBrothers(pieces), 0);
  EXPECT_TRUE(pieces.empty());
}

TEST_F(InlineSplitTest, MinimumWidths) {
  Lay("<table><tr><td><p>aaaa bb</p><p>ccccccc</p></td></tr></table>"
      "<p><b style=\"padding-left: 3px; margin-right: 4px\">wide words</b></p>"
      "<div style=\"margin-left: 5px; padding-right: 2px\"><p>xx</p></div>"
      "<div style=\"width: 300px; height: 20px\"><p>y</p></div>");
  SIZE td{}, b{}, div{}, sized{};
  At({0, 0, 0})->GetMinSize(td);
  Find(tag_code::kB)->GetMinSize(b);
  At({2})->GetMinSize(div);
  At({3})->GetMinSize(sized);
  EXPECT_EQ(td.cx, 7 * 8 + 2);      // the widest child, "ccccccc", and the cell padding of 1
  EXPECT_EQ(b.cx, 5 * 8 + 3 + 4);   // "wide " with the padding and margin of a whole element
  EXPECT_EQ(div.cx, 2 * 8 + 5 + 2);
  EXPECT_EQ(sized.cx, 300);         // a larger pixel width wins
  EXPECT_EQ(sized.cy, 20);          // and the specified height is the height
}

TEST_F(InlineSplitTest, LikeNeighboursMergeOnlyWhenTheyArePiecesOfOneElement) {
  Lay("<p style=\"width: 64px\"><b>aaa bbb ccc</b><b>ddd</b><img/><img/></p>");
  Element* p = At({0});
  std::string before = Children(p);
  ASSERT_EQ(before.substr(0, 8), "\"\" b b b") << before;  // the first b in two pieces
  EXPECT_TRUE(p->MergeAdjacentChildren());
  EXPECT_EQ(Children(p).substr(0, 6), "\"\" b b") << Children(p);
  EXPECT_EQ(Tree(Find(tag_code::kB)), "b[\"aaa bbb ccc\"]");
  EXPECT_FALSE(p->MergeAdjacentChildren());
}

// A piece is its element continued on the next line, however deep it is nested: it keeps the
// element's areas, nothing of the text is lost, and a second layout gives the same page.
TEST_F(InlineSplitTest, APieceIsItsElementContinuedWhereverItIsNested) {
  std::string open, close, words;
  for (int i = 0; i < 40; ++i) {
    open += "<span>w" + std::to_string(i % 10) + " ";
    words += "w" + std::to_string(i % 10) + " ";
    close += "</span>";
  }
  Lay("<p>" + open + close + "</p>", 100);  // a page 80 wide: three words a line
  Element* p = At({0});
  std::string joined;
  int spans = 0, lines = 0;
  DWORD mark = 0;
  const RECT area = Find(tag_code::kSpan)->containingArea;
  for (Element* e = p; e; e = NextInSubtree(e, p)) {
    if (e->tagCode == tag_code::kText) joined += e->text.GetBuffer();
    if (e->tagCode != tag_code::kSpan) continue;
    ++spans;
    EXPECT_EQ(e->containingArea.right - e->containingArea.left, area.right - area.left) << spans;
    if (e->parent == p && e->lineMark != mark) ++lines;
    mark = e->parent == p ? e->lineMark : mark;
  }
  EXPECT_EQ(joined, words);
  EXPECT_EQ(lines, 14);
  EXPECT_GT(spans, 40);
  const std::string dump = DumpLayout(body);
  Relayout();
  EXPECT_EQ(DumpLayout(body), dump);
}

}  // namespace
