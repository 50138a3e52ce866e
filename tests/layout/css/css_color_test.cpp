/*
 * Pins down how colour text turns into an integer with red in the low byte and blue in the high
 * one, -1 for no colour and -2 for transparent. One table runs the parser in both modes, and the
 * named colours are then fed back through it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "layout/css/css_color.h"

namespace {

struct ColorCase {
  const char* text;
  // 0 reads the text as one colour, 1 looks for a colour standing as a word of its own, so
  // "credit" gives -1. With "transparent" it is the reverse: mode 0 finds it inside longer text.
  int search;
  // For rgb(100%, 0%, 50%), half of 255 is cut to 127, giving 0x7F as the blue byte.
  int color;
};

TEST(CssColorTest, WholeValueAndSearchMode) {
  const ColorCase cases[] = {
      {"rgb(100%, 0%, 50%)", 0, 0x7F00FF},
      {"rgb(255,0,0)", 0, 0x0000FF},
      {"rgb( 1 , 2 , 3 )", 0, 0x030201},
      {"rgb(300,-5,0)", 0, 0x0000FF},
      {"rgb(1,2)", 0, -1},
      {"rgb(1,2,3,4)", 0, -1},
      {"rgb(1,2,3)x", 0, -1},
      {"rgb(12345678,0,0)", 0, -1},
      {"rgb(999999%,0,0)", 0, 0x0000FF},
      {"rgb(a,b,c)", 0, -1},
      {"rgb(", 0, -1},
      {"#FFF", 0, 0xFFFFFF},
      {"#123456", 0, 0x563412},
      {"#abcd", 0, -1},
      {"#ggg", 0, -1},
      {"Red", 0, 0x0000FF},
      {"lightgrey", 0, 0xD3D3D3},
      {"lightgray", 0, -1},
      {"transparent", 0, -2},
      {"semi-transparent-ish", 0, -2},
      {"", 0, -1},
      {"redd", 0, -1},
      {"x red y", 1, 0x0000FF},
      {"credit", 1, -1},
      {"transparent", 1, -2},
      {"a transparent b", 1, -1},
      {"colour #0f0", 1, 0x00FF00},
      {"#0f0 x", 1, -1},
      {"set rgb( 1, 2 ,3) here", 1, 0x030201},
      {"rgb(1 2,3,4)", 1, -1},
  };
  for (const ColorCase& c : cases) {
    EXPECT_EQ(ParseCssColor(c.text, c.search), c.color) << c.text << " mode " << c.search;
  }
}

TEST(CssColorTest, SearchModeTakesTheFirstNameOfTheTable) {
  // "white" comes before "blue" in the table, whatever the order in the text.
  EXPECT_EQ(ParseCssColor("blue white", 1), 0xFFFFFF);
}

TEST(CssColorTest, TheNamedTableHoldsEachOfItsNamesOnce) {
  int count = 0;
  const NamedColor* names = NamedColors(&count);
  ASSERT_EQ(count, 140);
  std::set<std::string> seen;
  for (int i = 0; i < count; ++i) {
    // insert().second is false for a name already seen.
    EXPECT_TRUE(seen.insert(names[i].name).second) << names[i].name;
    EXPECT_EQ(ParseCssColor(names[i].name, 0), names[i].color) << names[i].name;
  }
  EXPECT_EQ(ParseCssColor("rebeccapurple", 0), -1);
}

TEST(CssColorTest, ParseHex) {
  EXPECT_EQ(ParseHex("ff"), 255);
  // Characters that are no hex digits are skipped.
  EXPECT_EQ(ParseHex("#x1y2"), 0x12);
  EXPECT_EQ(ParseHex("FFFFFFFFFF"), 0xFFFFFFFFLL);
  EXPECT_EQ(ParseHex("xyz"), -1);
  EXPECT_EQ(ParseHex(""), -1);
}

}  // namespace
