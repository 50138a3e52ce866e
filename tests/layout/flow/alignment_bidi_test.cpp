// Alignment of placed children, and the right-to-left runs of a right-to-left block.
#include "tests/layout/flow/layout_fixture.h"

namespace {

class AlignmentTest : public LayoutTest {
 protected:
  AlignmentTest() {
    MakeBody();
    div = Add(body, "div");
    div->contentArea = RECT{0, 0, 200, 0};
    div->box = RECT{0, 0, 200, 100};
  }
  Element* Child(LONG x, LONG y, LONG w, LONG h) {
    Element* c = Add(div, "");
    c->text = "x";
    c->position = POINT{x, y};
    c->box = RECT{0, 0, w, h};
    return c;
  }
  Element* div;
};

TEST_F(AlignmentTest, CentredLinesMoveByHalfTheirRoom) {
  Element* a = Child(0, 0, 50, 16);
  Element* b = Child(50, 0, 30, 16);
  Element* c = Child(0, 16, 100, 16);  // a second line
  div->AlignContent(kAlignCenter);
  EXPECT_EQ(a->position.x, (200 - 80) / 2);
  EXPECT_EQ(b->position.x, 50 + 60);
  EXPECT_EQ(c->position.x, 50);
}

TEST_F(AlignmentTest, RightAlignedLinesEndAtTheEdgeAndTheLastOnePixelShort) {
  Element* a = Child(0, 0, 120, 16);
  Element* b = Child(0, 16, 40, 16);
  div->AlignContent(kAlignRight);
  EXPECT_EQ(a->position.x + 120, 200);
  EXPECT_EQ(b->position.x + 40, 199);

  // A right float beside a run (and before it in the document) pushes it back to the left.
  Element* f = Add(body, "img");
  body->UnlinkChild(f);
  body->LinkFirst(f);
  f->MutableStyle().floatValue = StyleValue{1, 0, 3, kFloatRight, 0, 0, 0};
  f->position = POINT{150, 0};
  f->box = RECT{0, 0, 50, 40};
  body->MutableExtra().floatList.push_back(f);
  f->inFloatList = TRUE;
  Element* run = Child(0, 0, 20, 16);
  div->firstChild->position.x = 0;
  div->UnlinkChild(a);
  div->UnlinkChild(b);
  div->AlignContent(kAlignRight);
  EXPECT_EQ(run->position.x, 200 - 20 - 1 - (50 + 6));
  delete a;
  delete b;
}

TEST_F(AlignmentTest, MiddleAndBottom) {
  Element* a = Child(0, 0, 50, 20);
  div->AlignContent(kAlignMiddle);
  EXPECT_EQ(a->position.y, (100 - 20) / 2);
  a->position.y = 0;
  div->AlignContent(kAlignBottom);
  EXPECT_EQ(a->position.y, 80);
  a->position.y = 0;
  div->AlignContent(kAlignMiddle | kAlignBottom);  // middle wins
  EXPECT_EQ(a->position.y, 40);
}

using BidiTest = LayoutTest;

TEST_F(BidiTest, ARunOfAnotherDirectionIsSplitWhereItsDirectionChanges) {
  // "abc", then "de" and two Hebrew letters: the second run starts left to right and changes.
  Lay("<p dir=\"rtl\"><b>abc</b>de\xD7\xA9\xD7\x9C done?</p>");
  Element* p = At({0});
  // The rest keeps the direction it starts with: "done?" stays with the Hebrew ("?" is neutral).
  EXPECT_EQ(Children(p), "\"\" b \"de\" \"\xD7\xA9\xD7\x9C done?\"");
  Element* hebrew = p->lastChild;
  Element* de = hebrew->prevSibling;
  // Laid out from the right: the left-to-right runs together at the right end, in their order,
  // the right-to-left run at the left.
  EXPECT_GT(de->position.x, Find(tag_code::kB)->position.x);
  EXPECT_GT(Find(tag_code::kB)->position.x, hebrew->position.x);

  // The caret after the first Hebrew letter stays there across the split.
  de->MakeCurrent();
  de->caretOffset = 4;  // "de" and one two-byte letter
  de->text = "de\xD7\xA9";
  hebrew->text = "\xD7\x9C done?";
  Relayout();
  Element* current = window.document.cursorElement;
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(std::string(current->text.GetBuffer()).substr(0, 2), "\xD7\xA9");
  EXPECT_EQ(current->caretOffset, 2);
}

TEST_F(BidiTest, TheFirstRunAndRunsOfTheSameDirectionStayWhole) {
  Lay("<p dir=\"rtl\">ab\xD7\xA9 <b>cd</b> ef</p>");
  EXPECT_EQ(Children(At({0})), "\"ab\xD7\xA9 \" b \" ef\"");
}

}  // namespace
