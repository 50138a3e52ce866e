// Block and inline layout on loaded documents under the fixed metrics (8 px a character, lines
// 16 high with ascent 12).
#include <set>

#include "layout/tree/tree_walk.h"
#include "platform/gdi/font_source.h"
#include "tests/layout/flow/layout_fixture.h"

namespace {

// The fixed metrics, counting how many texts were measured.
class CountingFontSource : public FixedFontSource {
 public:
  int GetTextWidth(const LOGFONT& font, std::string_view text, bool rtl) override {
    ++measured;
    return FixedFontSource::GetTextWidth(font, text, rtl);
  }
  int measured = 0;
};

using LineLayoutTest = LayoutTest;

// The root's specified box is the view: it spans the view however little it holds.
TEST_F(LineLayoutTest, TheRootIsTenPixelsTallerThanItsContentUnlessItsHeightIsLarger) {
  Lay("<p>x</p>");
  EXPECT_EQ(body->box, (RECT{0, 0, kWidth, 300}));
  body->specifiedBox.bottom = 20;
  Relayout();
  EXPECT_EQ(body->box.bottom, 15 + 16 + 10);  // top margin, one line, the room below
}

TEST_F(LineLayoutTest, ALineBreakAfterABlockIsAnEmptyLine) {
  Lay("<div><p>a</p></div>");
  Element* div = At({0});
  Element* afterBlock = Add(div, "br");
  Add(div, "")->text = "text";
  Element* afterText = Add(div, "br");
  Relayout();
  EXPECT_EQ(afterBlock->box.bottom, 16);  // the height of "Yg"
  EXPECT_EQ(afterText->box.bottom, 0);
}

TEST_F(LineLayoutTest, SupAndSubMoveTheirContentByHalfTheirFontSize) {
  Lay("<p>a<sup>b</sup>c<sub>d</sub></p>");
  Element* sup = At({0, 1});
  Element* sub = At({0, 3});
  ASSERT_EQ(sup->tagCode, tag_code::kSup);
  ASSERT_EQ(sub->tagCode, tag_code::kSub);
  const LONG half = sup->pixelFontSize / 2;
  ASSERT_GT(half, 0);
  EXPECT_EQ(sup->box.bottom, 16 + half);  // the line grows by half
  EXPECT_EQ(sup->lastLineAscent, 12 + half);
  EXPECT_EQ(sub->lastLineAscent, 12 - half);
  // On the paragraph's base line the sup stands higher and the sub lower than the text.
  Element* a = At({0, 0});
  EXPECT_EQ(sup->position.y + sup->firstChild->position.y, a->position.y - half);
  EXPECT_EQ(sub->position.y + sub->firstChild->position.y, a->position.y + half);
}

TEST_F(LineLayoutTest, APercentageWidthInACellLosesTheSpacingBordersAndPaddings) {
  Lay("<table cellspacing=\"3\"><tr><td style=\"width: 50%; padding: 2px; border: 1px solid\">"
      "x</td></tr></table>");
  Element* td = At({0, 0, 0});
  ASSERT_EQ(td->tagCode, tag_code::kTd);
  const LONG containing = td->containingArea.right - td->containingArea.left;
  EXPECT_EQ(td->specifiedBox.right, containing * 50 / 100 - 3 - 1 - 1 - 2 - 2);
}

TEST_F(LineLayoutTest, EveryChildOfALineSharesItsMarkAndNoTwoLinesShareOne) {
  Lay("<p style=\"width: 80px\">aaa bbb ccc ddd eee</p><p>x <b>y</b></p>");
  std::set<DWORD> marks;
  for (Element* p = body->firstChild; p; p = p->nextSibling) {
    DWORD line = 0;
    LONG y = -1;
    for (Element* c = p->firstChild; c; c = c->nextSibling) {
      ASSERT_NE(c->lineMark, 0u);
      if (c->position.y != y) {
        EXPECT_TRUE(marks.insert(c->lineMark).second) << "a mark of another line";
        line = c->lineMark;
        y = c->position.y;
      }
      EXPECT_EQ(c->lineMark, line);
    }
  }
  EXPECT_EQ(marks.size(), 4u);  // three lines of the narrow paragraph and one of the other
}

TEST_F(LineLayoutTest, TextIsMeasuredOncePerChangeNotOncePerLayout) {
  auto counting = std::make_shared<CountingFontSource>();
  SetFontSource(counting);
  Lay("<p>one <b>two</b> three</p><p>four</p>");
  ASSERT_GT(counting->measured, 0);
  counting->measured = 0;
  Relayout();
  EXPECT_EQ(counting->measured, 0);
  Element* run = At({1, 0});
  run->text = "five";
  Relayout();
  EXPECT_EQ(counting->measured, 1);
}

TEST_F(LineLayoutTest, AParagraphStretchesToItsRoomUnlessInAFloatingDiv) {
  Lay("<p>x</p><div style=\"float: left\"><p>y</p></div>");
  EXPECT_EQ(At({0})->box.right, kWidth - 20);  // the room inside the body's margins
  EXPECT_EQ(At({1, 0})->box.right, 8);
}

TEST_F(LineLayoutTest, TheFirstLineIsIndented) {
  Lay("<p style=\"text-indent: 24px; width: 96px\">aaa bbb ccc</p>");
  Element* first = At({0, 0});
  Element* second = At({0, 1});
  EXPECT_EQ(first->position.x, 24);
  EXPECT_EQ(first->text.GetBuffer(), std::string("aaa bbb "));
  EXPECT_EQ(second->position.x, 0);
}

// Two right floats that do not fit side by side: the second goes to x = 6 and the first moves
// right by the shift it gave, less its old place, plus 6.
TEST_F(LineLayoutTest, ASecondRightFloatThatWouldCrossTheLeftEdgeGoesToSixAndPushesTheFirst) {
  Lay("<div style=\"float: right; width: 300px; height: 20px\">a</div>"
      "<div style=\"float: right; width: 300px; height: 20px\">b</div>");
  Element* first = At({0});
  Element* second = At({1});
  const LONG firstX = kWidth - 300 - 10;  // the room less its width and the body's right margin
  EXPECT_EQ(second->position.x, 6);
  EXPECT_EQ(first->position.x, firstX + (300 + 6) - firstX + 6);
}

// Nesting far deeper than any page: the levels below the layout depth keep the box they have,
// and nothing on the way (joining pieces, layout, painting, the tree's end) runs the stack out.
TEST_F(LineLayoutTest, NestingBeyondTheLayoutDepthKeepsTheInnerBoxesAndTheStack) {
  for (const char* tag : {"span", "div"}) {
    SCOPED_TRACE(tag);
    Lay("<p>x</p>");
    Element* e = At({0});
    for (int i = 0; i < 100000; ++i) e = Add(e, tag);
    Element* deep = Add(e, "");
    deep->text = "deep";
    Relayout();
    EXPECT_EQ(deep->box.right, 0);  // never reached
    EXPECT_EQ(At({0})->box.bottom, 16);
  }
}

}  // namespace
