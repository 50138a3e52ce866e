/*
 * Covers the two length parsers: a strict one for CSS values, which refuses text it can't read
 * completely, and a lenient one for attributes, which falls back to a number. Both report a unit
 * code and an integer, so fractions are cut and em values are scaled by 100.
 */
#include <gtest/gtest.h>

#include "foundation/services/process_values.h"
#include "layout/css/css_length.h"

namespace {

class CssLengthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProcessValues::Reset();
    ProcessValues::screenPixelsPerInch = 96;
  }
  void TearDown() override { ProcessValues::Reset(); }
};

struct LengthCase {
  const char* text;
  bool ok;
  // 0 is pixels, 1 percent and 2 em in hundredths, so 1.5em is 150. Points, inches and the like
  // are converted to pixels.
  int unit;
  int value;
};

// Only zero may lack a unit. Fractions are cut, not rounded: 12.5% gives 12, and 25.4mm ends at 95
// although 2.54cm gives 96.
TEST_F(CssLengthTest, StrictLengths) {
  const LengthCase cases[] = {
      {"12.5%", true, 1, 12},   {"1.5em", true, 2, 150},  {"0", true, 0, 0},
      {"0px", true, 0, 0},      {"12px", true, 0, 12},    {"-3px", true, 0, -3},
      {"12pt", true, 0, 16},    {"1in", true, 0, 96},     {"2.54cm", true, 0, 96},
      {"25.4mm", true, 0, 95},  {"6pc", true, 0, 96},     {"0.5em", true, 2, 50},
      {"12 px", false, 0, 0},   {"12px;", false, 0, 0},   {"auto", false, 0, 0},
      {"", false, 0, 0},        {"px", false, 0, 0},      {"1a2px", false, 0, 0},
      {"5", false, 0, 0},       {"12%%", false, 0, 0},    {"1+2px", false, 0, 0},
  };
  for (const LengthCase& c : cases) {
    int unit = -1, value = -1;
    EXPECT_EQ(ParseCssLengthValue(c.text, unit, value), c.ok) << c.text;
    // The outputs are compared only after a success.
    if (c.ok) {
      EXPECT_EQ(unit, c.unit) << c.text;
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST_F(CssLengthTest, AbsoluteUnitsNeedTheScreenResolution) {
  ProcessValues::screenPixelsPerInch = 0;  // before the control window exists
  int unit = -1, value = -1;
  ASSERT_TRUE(ParseCssLengthValue("12pt", unit, value));
  // 12pt is 12 * 0 / 72 here.
  EXPECT_EQ(value, 0);
}

TEST_F(CssLengthTest, AbsurdNumbersSaturate) {
  int unit = 0, value = 0;
  ASSERT_TRUE(ParseCssLengthValue("99999999999999999999px", unit, value));
  EXPECT_EQ(value, 2147483647);
  ASSERT_TRUE(ParseCssLengthValue(std::string(98, '9').append("em"), unit, value));
  EXPECT_EQ(value, 2147483647);
  ASSERT_TRUE(ParseCssLengthValue("-99999999999in", unit, value));
  // Written as a subtraction because 2147483648 doesn't fit an int.
  EXPECT_EQ(value, -2147483647 - 1);
  EXPECT_EQ(ClampToInt16(70000), 32767);
  EXPECT_EQ(ClampToInt16(-70000), -32768);
}

TEST_F(CssLengthTest, LenientAttributeLengths) {
  const LengthCase cases[] = {
      {"50%", true, 1, 50}, {"1.5em", true, 2, 150}, {"12pt", true, 0, 16},
      {"7", true, 0, 7},    {"abc", true, 0, 0},     {"", true, 0, 0},
      {"20px", true, 0, 20},
  };
  for (const LengthCase& c : cases) {
    int unit = -1, value = -1;
    // Succeeds even for "abc" and empty text, both read as 0 pixels.
    EXPECT_TRUE(ParseCssLength(c.text, unit, value));
    EXPECT_EQ(unit, c.unit) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

}  // namespace
