// Floats in pages laid out through the document, with fixed metrics (a character 8 wide, a line
// 16 high) in a view 400 wide: the body's margins leave 380 from x = 10, its first line at y = 15.
#include <filesystem>
#include <string>

#include "foundation/file_helpers.h"
#include "layout/tree/element_drawing.h"
#include "layout/tree/tag_codes.h"
#include "tests/layout/flow/layout_fixture.h"

namespace {

class FloatLayoutTest : public LayoutTest {};

// Below a cleared float by 19; of two cleared floats, below the lower one, whichever comes first.
TEST_F(FloatLayoutTest, ClearingBothSidesGoesBelowTheLowerFloat) {
  const char* const orders[][2] = {
      {"left; height: 30px", "right; height: 60px"},
      {"right; height: 60px", "left; height: 30px"},
      {"left; height: 60px", "right; height: 30px"},
  };
  for (const auto& order : orders) {
    SCOPED_TRACE(std::string(order[0]) + ", then " + order[1]);
    Lay(std::string("<div style=\"float: ") + order[0] + "; width: 50px\">a</div>" +
        "<div style=\"float: " + order[1] + "; width: 50px\">b</div>" +
        "<p style=\"clear: both\">x</p>");
    EXPECT_EQ(At({0})->position.y, 15);
    EXPECT_EQ(Find(tag_code::kP)->position.y, 15 + 60 + 19);
  }
}

// Only a second right float is put at 6 and pushes the right floats before it; a left float
// keeps to the left edge, and the right float stays inside the view.
TEST_F(FloatLayoutTest, ALeftFloatAfterARightFloatKeepsToTheLeftEdge) {
  Lay("<div style=\"float: right; width: 80px; height: 30px\">a</div>"
      "<div style=\"float: left; width: 50px; height: 30px\">b</div>"
      "<p>text</p>");
  EXPECT_EQ(At({0})->position.x, kWidth - 10 - 80);
  EXPECT_EQ(At({1})->position.x, 10 + 2);
  EXPECT_EQ(At({2, 0})->position.x, 2 + 50 + 6);  // the text between the two
  EXPECT_EQ(body->box.right, kWidth);  // the body spans the view, no wider
}

// A line with no room beside a float moves down to where the float ends: its text starts the
// line there instead of running past the view and widening the page.
TEST_F(FloatLayoutTest, ALineWithNoRoomBesideAFloatMovesBelowIt) {
  struct Case {
    const char* markup;
    std::initializer_list<int> run;  // the path of the text run
    LONG x, y;
  } cases[] = {
      {"<div style=\"float: left; width: 370px; height: 40px\">a</div><p>hello world</p>",
       {1, 0}, 0, 40},
      // The float beside the paragraph the loose text is given.
      {"<div><div style=\"float: left; width: 370px; height: 40px\">a</div>hello world</div>",
       {0, 1, 0}, 0, 40},
      // The float on the same line: a line that holds only floats moves down too.
      {"<p><img src=\"x.png\" width=\"370\" height=\"40\" style=\"float: left\"/>hello world</p>",
       {0, 2}, 0, 40},
      // The band beside a right float takes in its bottom edge.
      {"<div style=\"float: right; width: 370px; height: 40px\">a</div><p>hello world</p>",
       {1, 0}, 0, 41},
      // Two floats: below the first that ends, then beside the other where the text fits.
      {"<div style=\"float: left; width: 300px; height: 20px\">a</div>"
       "<div style=\"float: right; width: 40px; height: 60px\">b</div><p>hello world</p>",
       {2, 0}, 0, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    ASSERT_NE(Lay(c.markup), nullptr);
    Element* run = At(c.run);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->text.GetBuffer(), std::string("hello world"));
    EXPECT_EQ(run->position, (POINT{c.x, c.y}));
    EXPECT_LE(body->box.right, kWidth);
  }
}

// The page of floats of the layout goldens, placed again without measuring (what an edit runs
// up the tree): the lines that passed its floats find them where the whole layout left them.
TEST_F(FloatLayoutTest, PlacingAgainWithoutMeasuringMovesNoFloatAndNoLine) {
  StrBuf page;
  const auto path = std::filesystem::path(QN_TEST_DATA_DIR) / "layout" / "floats_down_the_page.xhtml";
  ASSERT_TRUE(ReadFileToString(path.c_str(), page));
  ASSERT_NE(Lay(std::string(page.GetBuffer(), static_cast<size_t>(page.GetLength()))), nullptr);
  const std::string laidOut = DumpLayout(body);
  body->CalcLayout(body->drawing ? body->drawing->memoryDC.get() : nullptr, TRUE, FALSE);
  body->RaiseToSpecifiedSize();
  EXPECT_EQ(DumpLayout(body), laidOut);
}

}  // namespace
