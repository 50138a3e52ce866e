// Lists: numbering, the marker of every list-style-type, definition lists, and the markers'
// pixels in the back buffer (fixed metrics: 8 pixels a character, ascent 12, lines 16 high).
#include "layout/kinds/list_kinds.h"

#include <string>

#include "tests/layout/paint/paint_fixture.h"

namespace {

class ListTest : public PaintTest {};

TEST(ListMarker, TextOfEveryKind) {
  struct Case {
    int kind;
    LONG number;
    const char* text;
  } cases[] = {
      {kMarkerDecimal, 1, "1."},          {kMarkerDecimal, 1000, "1000."},
      {kMarkerDecimalLeadingZero, 4, "04."}, {kMarkerDecimalLeadingZero, 12, "12."},
      {kMarkerUpperRoman, 4, "IV."},      {kMarkerLowerRoman, 9, "ix."},
      // The thousands stay: one "M" each, decimal past 3999.
      {kMarkerUpperRoman, 1000, "M."},    {kMarkerUpperRoman, 1994, "MCMXCIV."},
      {kMarkerUpperRoman, 4000, "4000."},
      {kMarkerUpperAlpha, 26, "Z."},      {kMarkerUpperAlpha, 27, "AA."},
      {kMarkerUpperAlpha, 702, "ZZ."},    {kMarkerUpperAlpha, 703, "AAA."},
      {kMarkerLowerAlpha, 2, "b."},       {kMarkerLowerLatin, 28, "ab."},
      {kMarkerUpperLatin, 1, "A."},       {kMarkerLowerGreek, 5, "."},
      {kMarkerArmenian, 1, "."},          {kMarkerGeorgian, 1, "."},
      {kMarkerDisc, 1, ""},               {kMarkerSquare, 1, ""},
      {kMarkerNone, 1, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ListMarkerText(c.kind, c.number).str(), c.text) << c.kind << " " << c.number;
}

TEST(ListMarker, SizeIsAThirdOfTheFontHeightMadeOdd) {
  EXPECT_EQ(ListMarkerSize(16), 5);
  EXPECT_EQ(ListMarkerSize(18), 7);
  EXPECT_EQ(ListMarkerSize(-18), 7);
}

TEST_F(ListTest, ItemsAreNumberedAndTakeTheirListsKind) {
  ASSERT_TRUE(Lay("<ol><li>a</li><p>b</p><li>c</li><li>d</li></ol>"
                  "<ul style=\"list-style-type: upper-roman\"><li>e</li>"
                  "<li style=\"list-style-type: none\">f</li></ul><ul><li>g</li></ul>"));
  auto number = [&](int n) { return static_cast<CLIElement*>(Find(tag_code::kLi, n))->itemNumber; };
  EXPECT_EQ(number(0), 1);
  EXPECT_EQ(number(1), 2);  // the p between does not count
  EXPECT_EQ(number(2), 3);
  EXPECT_EQ(Find(tag_code::kLi, 2)->GetIndex(), 2);
  EXPECT_EQ(ListMarkerKindOf(*Find(tag_code::kLi, 0)), kMarkerDecimal);
  EXPECT_EQ(ListMarkerKindOf(*Find(tag_code::kLi, 3)), kMarkerUpperRoman);
  EXPECT_EQ(ListMarkerKindOf(*Find(tag_code::kLi, 4)), kMarkerNone);
  EXPECT_EQ(ListMarkerKindOf(*Find(tag_code::kLi, 5)), kMarkerDisc);
}

TEST_F(ListTest, ADefinitionListMovesWhatIsNeitherTermNorDefinition) {
  ASSERT_TRUE(Lay("<dl><dd>d</dd>loose</dl>"));
  Element* dl = Find(tag_code::kDl);
  Element* dd = dl->firstChild;
  Element* loose = dd->nextSibling;
  EXPECT_EQ(dd->position.x, 40);  // the dd's own indent
  EXPECT_EQ(dd->contentArea.right - dd->contentArea.left, kWidth - 2 * 10 - 40);
  EXPECT_EQ(loose->position.x, 40);
  EXPECT_EQ(dl->box.right, (40 + 8) + 40);  // the widest line, the dd's, and the indent
}

// The marker's pixels, read along the item's first line.
TEST_F(ListTest, MarkersStandOnTheFirstBaseLineEightPixelsLeftOfTheItem) {
  ASSERT_TRUE(Lay("<ul style=\"color: red\"><li>disc</li></ul>"
                  "<ul style=\"color: red; list-style-type: square\"><li>square</li></ul>"
                  "<ol style=\"color: red\"><li>one</li></ol>"
                  "<ul style=\"color: red; margin-left: 3px\"><li>no room</li></ul>"));
  auto shot = Shot();
  auto li = [&](int n) { return DocBox(Find(tag_code::kLi, n)); };
  // A 5 x 5 disc ending 8 pixels left of the item, its bottom a pixel above the base line (12
  // below the item's top).
  RECT disc = li(0);
  EXPECT_EQ(shot->Row(disc.top + 8, disc.left - 14, disc.left, kRed), ".#####........");
  EXPECT_EQ(shot->Column(disc.left - 11, disc.top + 4, disc.top + 13, kRed), "..#####..");
  RECT square = li(1);
  EXPECT_EQ(shot->Row(square.top + 6, square.left - 14, square.left, kRed), ".#####........");
  EXPECT_EQ(shot->Row(square.top + 10, square.left - 14, square.left, kRed), ".#####........");
  EXPECT_EQ(shot->Row(square.top + 11, square.left - 14, square.left, kRed), "..............");
  // "1." ends 8 pixels left of the item: two character cells with ink in them.
  RECT one = li(2);
  int ink = 0;
  for (LONG y = one.top; y < one.bottom; ++y)
    for (LONG x = one.left - 8 - 16; x < one.left - 8; ++x) ink += shot->dc.GetPixel(x, y) == kRed;
  EXPECT_GT(ink, 0);
  for (LONG y = one.top; y < one.bottom; ++y)
    EXPECT_EQ(shot->Row(y, one.left - 8, one.left, kRed), "........") << y;
  // A list whose margin leaves 3 pixels shows no marker.
  RECT none = li(3);
  for (LONG y = none.top; y < none.bottom; ++y)
    EXPECT_EQ(shot->Row(y, none.left - 13, none.left, kRed), std::string(13, '.')) << y;
}

TEST_F(ListTest, ARightToLeftItemDrawsItsMarkerRightOfIt) {
  ASSERT_TRUE(Lay("<ul dir=\"rtl\" style=\"color: red\"><li>abc</li></ul>"));
  auto shot = Shot();
  RECT item = DocBox(Find(tag_code::kLi));
  const LONG x = item.right + 1 + 8;
  EXPECT_EQ(shot->Row(item.top + 8, x - 2, x + 7, kRed), "..#####..");
}

// Lists nested as deep as a document may be lay out and paint their markers; ten thousand
// levels are refused with the page kept.
TEST_F(ListTest, DeeplyNestedListsLayOutOrAreRefused) {
  auto nested = [](int depth) {
    std::string page;
    for (int i = 0; i < depth; ++i) page += "<ul><li>";
    page += "deep";
    for (int i = 0; i < depth; ++i) page += "</li></ul>";
    return page;
  };
  ASSERT_TRUE(Lay(nested(1500)));
  Shot();
  EXPECT_NE(Find(tag_code::kLi, 1499), nullptr);
  EXPECT_EQ(Lay(nested(10000)), nullptr);
  EXPECT_NE(Find(tag_code::kLi, 1499), nullptr);  // the page before stays
}

TEST_F(ListTest, ASplitItemOrListStartsItsNewItemWithAnEmptyRun) {
  ASSERT_TRUE(LoadBody("<ul><li>text<ul><li>inner</li></ul></li></ul>"));
  Element* item = body->firstChild->firstChild;
  Element* piece = item->BreakElement(item->firstChild->GetID(), FALSE);
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(Tree(piece), "li[\"\" ul[li[\"inner\"]]]");
  // An item of one child, or of an empty run and one more, is not split.
  ASSERT_TRUE(LoadBody("<ul><li>one</li><li><ol><li>x</li></ol></li></ul>"));
  Element* single = body->firstChild->firstChild;
  EXPECT_EQ(single->BreakElement(single->firstChild->GetID(), FALSE), nullptr);
  Element* list = body->firstChild;
  Element* rest = list->BreakElement(single->GetID(), FALSE);
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(Tree(rest), "ul[li[\"\" ol[li[\"x\"]]]]");
  Element* item2 = rest->firstChild;
  EXPECT_EQ(item2->BreakElement(item2->firstChild->GetID(), FALSE), nullptr);
}

}  // namespace
