// Floats on hand-built trees: fixed boxes and margins, no layout.
#include "layout/flow/floats.h"

#include "tests/support/element_fixture.h"

namespace {

class FloatsTest : public ElementTest {
 protected:
  FloatsTest() { MakeBody(); }

  Element* Box(Element* parent, const char* tag, LONG x, LONG y, LONG w, LONG h) {
    Element* e = Add(parent, tag);
    e->position = POINT{x, y};
    e->box = RECT{0, 0, w, h};
    return e;
  }
  Element* Float(Element* parent, int side, LONG x, LONG y, LONG w, LONG h,
                 const char* tag = "div") {
    Element* f = Box(parent, tag, x, y, w, h);
    f->MutableStyle().floatValue.set = 1;
    f->MutableStyle().floatValue.value = side;
    f->margins = RECT{};
    body->MutableExtra().floatList.push_back(f);
    f->inFloatList = TRUE;
    return f;
  }
  struct Shifts {
    POINT left, right;
  };
  Shifts Place(Element* placer, Element* child, LONG x, LONG y,
               std::vector<Element*>* passed = nullptr) {
    Shifts s;
    placer->CalcValidPosition(child, x, y, s.left, s.right, passed, FALSE);
    return s;
  }
};

TEST_F(FloatsTest, WithoutFloatsNothingMovesAndNoOverlapIsNoted) {
  Element* p = Box(body, "p", 0, 0, 100, 16);
  body->floatOverlap = FALSE;
  Shifts s = Place(body, p, 0, 0);
  EXPECT_EQ(s.left, (POINT{0, 0}));
  EXPECT_EQ(s.right, (POINT{0, 0}));
  EXPECT_FALSE(body->floatOverlap);
}

TEST_F(FloatsTest, AClearingChildGoesBelowAndALineStartsBesideALeftFloat) {
  Element* f = Float(body, kFloatLeft, 0, 0, 80, 50);
  f->margins = RECT{4, 2, 4, 3};  // margin rectangle -4..84, -2..53
  Element* p = Box(body, "p", 0, 0, 200, 16);
  Shifts beside = Place(body, p, 10, 20);
  EXPECT_EQ(beside.left.x, 84 - 10 + 6);
  EXPECT_EQ(beside.left.y, 0);
  EXPECT_TRUE(body->floatOverlap);

  p->MutableStyle().clear.set = 1;
  p->MutableStyle().clear.value = kFloatLeft;
  Shifts cleared = Place(body, p, 10, 20);
  EXPECT_EQ(cleared.left, (POINT{0, 53 - 20 + 19}));
  // Clearing right floats does not clear a left one.
  p->MutableStyle().clear.value = kFloatRight;
  EXPECT_EQ(Place(body, p, 10, 20).left.x, 80);
}

TEST_F(FloatsTest, ARightFloatNarrowsTheLineByItsWidthTheQuotesAroundItAndItsMargins) {
  Element* outer = Box(body, "blockquote", 0, 0, 400, 200);
  Element* inner = Box(outer, "blockquote", 0, 0, 400, 200);
  Element* f = Float(inner, kFloatRight, 300, 0, 50, 40);
  f->margins = RECT{3, 0, 2, 0};
  Element* p = Box(body, "p", 0, 0, 400, 16);
  std::vector<Element*> passed;
  Shifts s = Place(body, p, 0, 10, &passed);
  EXPECT_EQ(s.right.x, 50 + 80 + 6 + 3 + 2);
  EXPECT_EQ(passed, std::vector<Element*>{f});
  f->rightFloatOffset = 7;
  EXPECT_EQ(Place(body, p, 0, 10).right.x, 7 + 50 + 80 + 6 + 3 + 2);
  Element* run = Box(body, "", 0, 0, 10, 16);
  // Beside it in its band only, the quotes count only when the float is outside the placer.
  EXPECT_EQ(Place(body, run, 0, 30).right.x, 7 + 50 + 6 + 3 + 2);
}

TEST_F(FloatsTest, FloatsAfterTheChildAndInOtherCellsAreIgnored) {
  Element* p = Box(body, "p", 0, 0, 200, 16);
  Element* later = Float(body, kFloatLeft, 0, 0, 80, 50);  // after p in document order
  EXPECT_EQ(Place(body, p, 0, 0).left.x, 0);
  body->MutableExtra().floatList.clear();
  later->inFloatList = FALSE;

  // A float inside an inline child placed in a block moves that child.
  Element* b = Box(body, "b", 0, 0, 100, 16);
  Element* inside = Float(b, kFloatLeft, 0, 0, 30, 16);
  EXPECT_EQ(Place(body, b, 0, 0).left.x, 30 + 6);
  body->MutableExtra().floatList.clear();
  inside->inFloatList = FALSE;

  Element* table = Box(body, "table", 0, 100, 300, 100);
  Element* row = Box(table, "tr", 0, 0, 300, 100);
  Element* cellA = Box(row, "td", 0, 0, 150, 100);
  Element* cellB = Box(row, "td", 150, 0, 150, 100);
  Float(cellA, kFloatLeft, 0, 0, 50, 50);
  Element* runB = Box(cellB, "", 0, 0, 20, 16);
  EXPECT_EQ(Place(cellB, runB, 0, 0).left.x, 0);
  // A row, a cell or a row group is never moved.
  EXPECT_EQ(Place(table, row, 0, 0).left.x, 0);
}

TEST_F(FloatsTest, RectanglesOverlapOnlyInsideTheirEdges) {
  struct Case {
    RECT a, b;
    int overlap;
  } cases[] = {
      {{0, 0, 10, 10}, {10, 0, 20, 10}, 0},     // sharing an edge
      {{0, 0, 10, 10}, {0, 10, 10, 20}, 0},
      {{0, 0, 10, 10}, {5, 5, 15, 15}, 1},      // a corner inside
      {{0, 40, 100, 50}, {40, 0, 50, 100}, 1},  // a cross: no corner inside the other
      {{0, 0, 10, 10}, {20, 20, 30, 30}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RectsOverlap(c.a, c.b), c.overlap) << c.a << " " << c.b;
    EXPECT_EQ(RectsOverlap(c.b, c.a), c.overlap) << c.b << " " << c.a;
  }
}

TEST_F(FloatsTest, FloatWidthsAndContainersThatGrowAroundTheirFloats) {
  Element* div = Box(body, "div", 0, 0, 100, 20);
  Element* left = Float(div, kFloatLeft, 0, 0, 40, 60);
  left->margins = RECT{5, 0, 5, 0};
  Float(div, kFloatRight, 150, 0, 30, 10);
  LONG l = 0, r = 0;
  div->GetFloatWidthsInRect(RECT{0, 0, 400, 5}, l, r);
  EXPECT_EQ(l, 50);
  EXPECT_EQ(r, 30);
  div->GrowToContainFloats();
  EXPECT_EQ(div->box, (RECT{0, 0, 180, 60}));  // the floats' boxes, without their margins
}

TEST_F(FloatsTest, LeadingFloatsGoToTheTopBorderUntilTheFirstContent) {
  Element* div = Box(body, "div", 0, 0, 100, 100);
  div->MutableStyle().borderSet = 1;
  div->MutableStyle().borders[kBorderTop] = BorderSide{kBorderSolid, 3, 0, 1, 0};
  EXPECT_EQ(div->AdjChildFloat(1), 0);  // no floats: nothing to do
  // (A floating div is searched into, never moved: the document's element list leaves divs out.)
  Element* first = Float(div, kFloatLeft, 0, 40, 10, 10, "img");
  Box(div, "", 0, 0, 0, 16);  // an empty run is no content
  Box(div, "", 0, 0, 10, 16)->text = "x";
  Element* late = Float(div, kFloatRight, 0, 40, 10, 10, "img");
  EXPECT_EQ(div->AdjChildFloat(1), 1);
  EXPECT_EQ(first->position.y, 3);
  EXPECT_EQ(late->position.y, 40);
}

TEST_F(FloatsTest, DocumentOrderOfTwoDescendants) {
  Element* a = Add(body, "p");
  Element* deep = Add(Add(body, "div"), "span");
  Element* outside = MakeText("x");
  EXPECT_EQ(body->IsBeyondElement(a, deep), 1);
  EXPECT_EQ(body->IsBeyondElement(deep, a), -1);
  EXPECT_EQ(body->IsBeyondElement(deep->parent, deep), 1);  // an ancestor comes first
  EXPECT_EQ(body->IsBeyondElement(outside, a), -1);
  EXPECT_EQ(body->IsBeyondElement(outside, nullptr), 0);
  delete outside;
}

}  // namespace
