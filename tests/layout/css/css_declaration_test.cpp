/*
 * Checks how a CSS name and value pair changes a StyleBlock, and what the parser returns for it.
 * The large table parses each row into a fresh block and hands the result to the row's own check,
 * so a row states both what is set and what is left alone. The later tests reuse one block where
 * the outcome depends on earlier declarations, cut long texts, swap the font mapper and feed in
 * whole style attributes. Screen resolution and base font height are process-wide, so the fixture
 * fixes them before each test and resets them afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/services/process_values.h"
#include "layout/css/css_declaration.h"
#include "layout/css/css_font.h"
#include "layout/style/style_block.h"

namespace {

class CssDeclarationTest : public ::testing::Test {
 protected:
  // Starts from a reset so that values left by an earlier test in the same process can't leak in.
  // The resolution matters for points: 10pt becomes 10 * 96 / 72 = 13.3, cut to 13.
  void SetUp() override {
    ProcessValues::Reset();
    ProcessValues::screenPixelsPerInch = 96;
    ProcessValues::baseFontHeight = 16;
  }
  void TearDown() override { ProcessValues::Reset(); }

  // Starts from a new block, so whatever is set in the returned one came from this single
  // declaration. The result pointer may be left out when only the block matters.
  static StyleBlock Parse(const char* name, const char* value, int* result = nullptr) {
    StyleBlock block;
    int r = ParseCssDeclaration(name, value, block);
    if (result) *result = r;
    return block;
  }
};

// True when nothing in the block differs from a fresh one.
bool IsUntouched(const StyleBlock& b) {
  // Supplies the default backgroundX, which the comparison therefore doesn't have to know. The
  // rest of the test looks mainly at set marks, with one or two sides standing for four; a new
  // property is covered only once its mark joins this list.
  StyleBlock fresh;
  return b.backgroundColorSet == 0 && b.backgroundImageSet == 0 && b.backgroundRepeat == 0 &&
         b.fontSet == 0 && b.face.empty() && b.weight == 0 && b.colorSet == 0 &&
         b.borderSet == 0 && b.borders[0].styleOrWidthSet == 0 && b.borders[0].colorSet == 0 &&
         b.margins[0].set == 0 && b.margins[2].set == 0 && b.paddings[0].set == 0 &&
         b.widthSet == 0 && b.heightSet == 0 && b.textAlignSet == 0 &&
         b.verticalAlignSet == 0 && b.alignment == 0 && b.floatValue.set == 0 &&
         b.clear.set == 0 && b.direction.set == 0 && b.textIndent.set == 0 &&
         b.ext[kExtLock].set == 0 && b.ext[kExtListStyleType].set == 0 &&
         b.markerLabelSet == 0 && fresh.backgroundX == b.backgroundX;
}

struct DeclarationCase {
  const char* name;
  const char* value;
  // A 1 doesn't mean that something was stored: unknown properties and many unknown values also
  // give 1 and leave the block as it was. The rows with 0 are box, border, font and background
  // values with a part that can't be read, or an empty border.
  int result;
  // Receives the block after parsing, also in the rows whose result is 0, where it confirms that
  // no half-read value was stored.
  std::function<void(const StyleBlock&)> check;
};

// Checks the parts of a StyleValue together. The two flags depend on the property: margins and
// paddings expect 0 and 0, float, clear and direction 1 and 0, text-indent 1 and 1.
void ExpectValue(const StyleValue& v, int value, int unit, int flagA, int flagB) {
  EXPECT_EQ(v.set, 1);
  EXPECT_EQ(v.origin, 3);
  EXPECT_EQ(v.value, value);
  // 0 is used for pixels and for keywords, 1 for percent, 2 for em. Em values are held in
  // hundredths, so 2em is value 200 with unit 2.
  EXPECT_EQ(v.unit, unit);
  EXPECT_EQ(v.flagA, flagA);
  EXPECT_EQ(v.flagB, flagB);
  EXPECT_EQ(v.inherited, 0);
}

// Rows are independent of each other, so new ones can go anywhere. Property names match in any
// case, while some keywords don't: "Red" and "CENTER" work, "Large" and "Disc" are ignored. Widths
// are capped to 16 bits, which turns 100000px into 32767.
TEST_F(CssDeclarationTest, DeclarationsSetTheirFields) {
  const DeclarationCase cases[] = {
      {"color", "Red", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.colorSet, 1);
         // Red sits in the low byte, so this is pure red and the #00f of the next row becomes
         // 0xFF0000.
         EXPECT_EQ(b.color, 0x0000FF);
         EXPECT_EQ(b.colorOrigin, 3);
       }},
      {"COLOR", "#00f", 1, [](const StyleBlock& b) { EXPECT_EQ(b.color, 0xFF0000); }},
      {"width", "50%", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.widthSet, 1);
         EXPECT_EQ(b.widthUnit, 1);
         EXPECT_EQ(b.width, 50);
         EXPECT_EQ(b.widthOrigin, 3);
       }},
      {"height", "auto", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.heightSet, 1);
         // Unit 3 stands for auto. The height beside it is 0 and has no meaning as a length.
         EXPECT_EQ(b.heightUnit, 3);
         EXPECT_EQ(b.height, 0);
       }},
      {"width", "100000px", 1, [](const StyleBlock& b) { EXPECT_EQ(b.width, 32767); }},
      {"text-align", "CENTER", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.textAlignSet, 1);
         // Horizontal alignment occupies the high nibble of this field, and vertical alignment the
         // low one, where bottom is 4.
         EXPECT_EQ(b.alignment, 0x20u);
       }},
      {"vertical-align", "bottom", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.verticalAlignSet, 1);
         EXPECT_EQ(b.verticalAlignOrigin, 3);
         EXPECT_EQ(b.alignment, 4u);
       }},
      {"float", "Right", 1, [](const StyleBlock& b) { ExpectValue(b.floatValue, 64, 0, 1, 0); }},
      {"clear", "both", 1, [](const StyleBlock& b) { ExpectValue(b.clear, 80, 0, 1, 0); }},
      {"direction", "RTL", 1, [](const StyleBlock& b) { ExpectValue(b.direction, 64, 0, 1, 0); }},
      {"text-indent", "2em", 1, [](const StyleBlock& b) { ExpectValue(b.textIndent, 200, 2, 1, 1); }},
      {"margin-left", "10px", 1, [](const StyleBlock& b) {
         ExpectValue(b.margins[kSideLeft], 10, 0, 0, 0);
       }},
      {"padding-bottom", "5%", 1, [](const StyleBlock& b) {
         ExpectValue(b.paddings[kSideBottom], 5, 1, 0, 0);
       }},
      {"margin", "1em 2px", 1, [](const StyleBlock& b) {
         // With two values the first goes to top and bottom, the second to left and right. The 1em
         // is stored as 100 hundredths.
         ExpectValue(b.margins[kSideTop], 100, 2, 0, 0);
         ExpectValue(b.margins[kSideBottom], 100, 2, 0, 0);
         ExpectValue(b.margins[kSideLeft], 2, 0, 0, 0);
         ExpectValue(b.margins[kSideRight], 2, 0, 0, 0);
       }},
      {"padding", "1px 2px 3px 4px", 1, [](const StyleBlock& b) {
         // Four values run clockwise from the top: top, right, bottom, left.
         EXPECT_EQ(b.paddings[kSideTop].value, 1);
         EXPECT_EQ(b.paddings[kSideRight].value, 2);
         EXPECT_EQ(b.paddings[kSideBottom].value, 3);
         EXPECT_EQ(b.paddings[kSideLeft].value, 4);
       }},
      {"padding", "1px 2px 3px", 1, [](const StyleBlock& b) {
         // With three values the middle one serves both left and right, and the third goes to the
         // bottom.
         EXPECT_EQ(b.paddings[kSideTop].value, 1);
         EXPECT_EQ(b.paddings[kSideLeft].value, 2);
         EXPECT_EQ(b.paddings[kSideRight].value, 2);
         EXPECT_EQ(b.paddings[kSideBottom].value, 3);
       }},
      {"margin", "0 auto", 0, [](const StyleBlock& b) { EXPECT_TRUE(IsUntouched(b)); }},
      {"font-weight", "bold", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.weight, 700);
         EXPECT_EQ(b.givenFlags.weight, 1);
         // Stays 0 for the keyword bold, whereas the numeric 600 in the next row raises it
         // although its weight is stored as well.
         EXPECT_EQ(b.weightGivenAsReset, 0);
         EXPECT_EQ(b.fontSet, 1);
         EXPECT_EQ(b.fontOrigin, 3);
       }},
      {"font-weight", "600", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.weight, 600);
         EXPECT_EQ(b.weightGivenAsReset, 1);
       }},
      {"font-weight", "lighter", 1, [](const StyleBlock& b) { EXPECT_TRUE(IsUntouched(b)); }},
      {"font-weight", "650", 1, [](const StyleBlock& b) { EXPECT_TRUE(IsUntouched(b)); }},
      {"font-style", "oblique", 1, [](const StyleBlock& b) {
         // Oblique is not turned into italic: the style counts as given, but as normal.
         EXPECT_EQ(b.italic, 0);
         EXPECT_EQ(b.givenFlags.italic, 1);
         EXPECT_EQ(b.styleGivenAsNormal, 1);
       }},
      {"font-size", "x-large", 1, [](const StyleBlock& b) {
         // An absolute size keyword is turned into pixels at once, hence unit 0.
         EXPECT_EQ(b.fontSize, 23);
         EXPECT_EQ(b.fontSizeUnit, 0);
         EXPECT_EQ(b.givenFlags.size, 1);
       }},
      {"font-size", "smaller", 1, [](const StyleBlock& b) {
         // A relative keyword becomes a percentage instead, here 83 with unit 1, because the
         // parser has no parent size at hand.
         EXPECT_EQ(b.fontSize, 83);
         EXPECT_EQ(b.fontSizeUnit, 1);
       }},
      {"font-size", "Large", 1, [](const StyleBlock& b) { EXPECT_TRUE(IsUntouched(b)); }},
      {"font-family", "Arial", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.face, "Arial");
         EXPECT_EQ(b.givenFlags.family, 1);
       }},
      {"font", "bold 12px Arial", 1, [](const StyleBlock& b) {
         // The shorthand needs both a size and a family; "12px" alone, or followed by "3d", leaves
         // the block untouched while still returning 1.
         EXPECT_EQ(b.weight, 700);
         EXPECT_EQ(b.fontSize, 12);
         EXPECT_EQ(b.face, "Arial");
         EXPECT_EQ(b.fontSet, 1);
       }},
      {"font", "12px", 1, [](const StyleBlock& b) { EXPECT_TRUE(IsUntouched(b)); }},
      {"font", "12px/1.5 Verdana", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.fontSize, 12);
         EXPECT_EQ(b.face, "Verdana");
         // A weight that the shorthand doesn't name is filled in as 300 rather than left at 0. The
         // line height after the slash doesn't disturb the size or family.
         EXPECT_EQ(b.weight, 300);
       }},
      {"font", "12px Times New Roman", 1, [](const StyleBlock& b) { EXPECT_EQ(b.face, "Times"); }},
      {"font", "italic 10pt Arial, sans-serif", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.italic, 1);
         EXPECT_EQ(b.fontSize, 13);
         // The space after the comma is dropped and the list continues. Without a comma an
         // unquoted family ends at its first word, which is why "Times New Roman" gives "Times".
         EXPECT_EQ(b.face, "Arial,sans-serif");
       }},
      {"font", "wobbly 12px Arial", 0, [](const StyleBlock& b) { EXPECT_TRUE(IsUntouched(b)); }},
      {"font", "12px 3d", 1, [](const StyleBlock& b) { EXPECT_TRUE(IsUntouched(b)); }},
      {"text-decoration", "Underline", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.underline, 1);
         EXPECT_EQ(b.givenFlags.underline, 1);
         EXPECT_EQ(b.fontSet, 1);
       }},
      {"text-decoration", "none", 1, [](const StyleBlock& b) { EXPECT_EQ(b.noDecoration, 1); }},
      {"text-decoration", "wavy", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.fontSet, 1);  // marked set also for an unknown value
         EXPECT_EQ(b.underline, 0);
       }},
      {"background-color", "transparent", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.backgroundColorSet, 1);
         // Transparent is stored as a colour of its own, -2, and counts as set, so it differs from
         // a background that was never given.
         EXPECT_EQ(b.backgroundColor, -2);
       }},
      {"background-image", "url('a b.png')", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.backgroundImageSet, 1);
         // The quotes are removed, but the space inside them belongs to the address.
         EXPECT_EQ(b.backgroundImage, "a b.png");
         EXPECT_EQ(b.backgroundImageOrigin, 3);
       }},
      {"background-image", "URL(file:///tmp/my%20pic.png)", 1, [](const StyleBlock& b) {
         // A file address is turned into a plain path: the scheme goes and %20 becomes a space.
         // The local mark below records that this was done.
         EXPECT_EQ(b.backgroundImage, "/tmp/my pic.png");
         EXPECT_EQ(b.backgroundImageLocal, 1);
       }},
      {"background-image", "gradient(x)", 1, [](const StyleBlock& b) { EXPECT_TRUE(IsUntouched(b)); }},
      {"background-repeat", "repeat-y", 1, [](const StyleBlock& b) { EXPECT_EQ(b.backgroundRepeat, 4); }},
      {"background-position", "10px 20%", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.backgroundX, 10);
         EXPECT_EQ(b.backgroundY, 20);
         // Tells pixels from percentages: the 10px of x sets bit 0x0001, the 20% of y sets
         // nothing.
         EXPECT_EQ(b.backgroundPixelFlags, 0x0001);
       }},
      {"background-position", "center", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.backgroundX, 50);
         EXPECT_EQ(b.backgroundY, 50);
         // Position keywords are recorded twice, as percentages in backgroundX and backgroundY and
         // as bits in the repeat field. A single keyword leaves the other axis centred.
         EXPECT_EQ(b.backgroundRepeat, kPositionCenterX | kPositionCenterY);
       }},
      {"background-position", "bottom", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.backgroundX, 50);
         EXPECT_EQ(b.backgroundY, 100);
         EXPECT_EQ(b.backgroundRepeat, kPositionCenterX | kPositionBottom);
       }},
      {"background-position", "1px 2px 3px", 1, [](const StyleBlock& b) { EXPECT_TRUE(IsUntouched(b)); }},
      {"background", "url(x.gif) no-repeat right", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.backgroundImage, "x.gif");
         // The term multiplied by 0 adds no bit: x is already placed by "right", so only y gets
         // its centre bit.
         EXPECT_EQ(b.backgroundRepeat, kNoRepeat | kPositionRight | kPositionCenterX * 0 | kPositionCenterY);
         EXPECT_EQ(b.backgroundX, 100);
         EXPECT_EQ(b.backgroundY, 50);
       }},
      {"background", "#fff url( 'a.png' )", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.backgroundColor, 0xFFFFFF);
         // Blanks between the parentheses and the quotes are dropped. The next row shows that the
         // shorthand is all or nothing: "wobbly" makes it discard the valid red too.
         EXPECT_EQ(b.backgroundImage, "a.png");
       }},
      {"background", "red wobbly", 0, [](const StyleBlock& b) { EXPECT_TRUE(IsUntouched(b)); }},
      {"border", "1px solid red", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.borderSet, 1);
         EXPECT_EQ(b.borderOrigin, 3);
         for (const BorderSide& s : b.borders) {
           // Solid is style 0, so a zero here can't be read as "no style"; styleOrWidthSet tells
           // whether something was given.
           EXPECT_EQ(s.style, 0);
           EXPECT_EQ(s.width, 1);
           EXPECT_EQ(s.color, 0x0000FF);
           EXPECT_EQ(s.colorSet, 1);
           EXPECT_EQ(s.styleOrWidthSet, 1);
         }
       }},
      {"border", "1px red", 1, [](const StyleBlock& b) {
         // Without a style the border is not marked as set, yet its width and colour are stored.
         EXPECT_EQ(b.borderSet, 0);
         EXPECT_EQ(b.borders[kBorderTop].width, 1);
         EXPECT_EQ(b.borders[kBorderTop].color, 0x0000FF);
       }},
      {"border-left", "dashed", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.borders[kBorderLeft].style, 1);
         // A style without a width gets 3 pixels, the same as the keyword medium.
         EXPECT_EQ(b.borders[kBorderLeft].width, 3);
         EXPECT_EQ(b.borders[kBorderTop].styleOrWidthSet, 0);
       }},
      {"border", "1px wobbly", 0, [](const StyleBlock& b) { EXPECT_TRUE(IsUntouched(b)); }},
      {"border", "", 0, [](const StyleBlock& b) { EXPECT_TRUE(IsUntouched(b)); }},
      {"border-style", "solid dotted", 1, [](const StyleBlock& b) {
         // Two styles are spread as for margins: top and bottom take the first, left and right the
         // second.
         EXPECT_EQ(b.borders[kBorderTop].style, 0);
         EXPECT_EQ(b.borders[kBorderBottom].style, 0);
         EXPECT_EQ(b.borders[kBorderLeft].style, 2);
         EXPECT_EQ(b.borders[kBorderRight].style, 2);
         EXPECT_EQ(b.borderSet, 1);
       }},
      {"border-style", "solid wobbly", 0, [](const StyleBlock& b) { EXPECT_TRUE(IsUntouched(b)); }},
      {"border-width", "thin medium thick 2em 9px", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.borders[kBorderTop].width, 1);
         EXPECT_EQ(b.borders[kBorderRight].width, 3);
         EXPECT_EQ(b.borders[kBorderBottom].width, 5);
         // Border widths have no em unit here: 2em leaves a plain 2, unlike the hundredths in
         // margins. The fifth value, 9px, is ignored.
         EXPECT_EQ(b.borders[kBorderLeft].width, 2);
         EXPECT_EQ(b.borderSet, 0);
       }},
      {"border-color", "red blue green", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.borders[kBorderTop].color, 0x0000FF);
         EXPECT_EQ(b.borders[kBorderLeft].color, 0xFF0000);
         EXPECT_EQ(b.borders[kBorderBottom].color, 0x008000);
         // Colours alone do raise this mark, whereas widths alone in the row above don't.
         EXPECT_EQ(b.borderSet, 1);
       }},
      {"border-top-color", "nonsense", 1, [](const StyleBlock& b) { EXPECT_TRUE(IsUntouched(b)); }},
      {"border-right-style", "Groove", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.borders[kBorderRight].style, 101);
         EXPECT_EQ(b.borderSet, 1);
       }},
      {"border-bottom-width", "x", 0, [](const StyleBlock& b) { EXPECT_TRUE(IsUntouched(b)); }},
      {"list-style-type", "upper-roman", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.ext[kExtListStyleType].set, 1);
         EXPECT_EQ(b.ext[kExtListStyleType].value, 6);
       }},
      {"list-style-type", "Disc", 1, [](const StyleBlock& b) { EXPECT_TRUE(IsUntouched(b)); }},
      {"-qn-lock", "yes", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.ext[kExtLock].set, 1);
         EXPECT_EQ(b.ext[kExtLock].value, 1);
       }},
      {"-qn-lock", "True", 1, [](const StyleBlock& b) { EXPECT_TRUE(IsUntouched(b)); }},
      {"-qn-lock", "inherit", 1, [](const StyleBlock& b) {
         // Inherit counts as set but leaves the value at 0, so code reading the block has to look
         // at the inherit mark before the value.
         EXPECT_EQ(b.ext[kExtLock].set, 1);
         EXPECT_EQ(b.ext[kExtLock].inherit, 1);
         EXPECT_EQ(b.ext[kExtLock].value, 0);
       }},
      {"-qn-marker-label", "'a\\41'", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.markerLabelSet, 1);
         // The outer quotes go, and the CSS escape \41 is hexadecimal for "A".
         EXPECT_EQ(b.markerLabel, "aA");
       }},
      {"-qn-marker-label", "\"caf\\e9 \"", 1, [](const StyleBlock& b) {
         // The blank after \e9 only ends the escape and is swallowed. The character is written as
         // its two UTF-8 bytes.
         EXPECT_EQ(b.markerLabel, "caf\xC3\xA9");
       }},
      {"-qn-marker-label", "'", 1, [](const StyleBlock& b) { EXPECT_EQ(b.markerLabel, "'"); }},
      {"-qn-marker-color", "blue", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.ext[kExtMarkerColor].set, 1);
         EXPECT_EQ(b.ext[kExtMarkerColor].value, 0xFF0000);
       }},
      {"-qn-marker-border-color", "#000", 1, [](const StyleBlock& b) {
         // Black is value 0, so only the set mark tells it from a colour that was never given.
         EXPECT_EQ(b.ext[kExtMarkerBorderColor].set, 1);
       }},
      {"-qn-marker-background-color", "lime", 1, [](const StyleBlock& b) {
         EXPECT_EQ(b.ext[kExtMarkerBackgroundColor].value, 0x00FF00);
       }},
      {"-qn-marker-color", "blu", 1, [](const StyleBlock& b) { EXPECT_TRUE(IsUntouched(b)); }},
      {"unknown-property", "12px", 1, [](const StyleBlock& b) { EXPECT_TRUE(IsUntouched(b)); }},
      {"", "", 1, [](const StyleBlock& b) { EXPECT_TRUE(IsUntouched(b)); }},
  };
  for (const DeclarationCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.value);
    // Begins at -1, which is neither of the two expected results.
    int result = -1;
    StyleBlock block = Parse(c.name, c.value, &result);
    EXPECT_EQ(result, c.result);
    c.check(block);
  }
}

TEST_F(CssDeclarationTest, RepeatReplacesPositionBitsOfTheSameBlock) {
  StyleBlock block;
  ParseCssDeclaration("background-position", "right bottom", block);
  // Repeat and position share one field, which the next declaration overwrites as a whole: the
  // right and bottom bits are gone afterwards.
  ASSERT_EQ(block.backgroundRepeat, kPositionRight | kPositionBottom);
  ParseCssDeclaration("background-repeat", "no-repeat", block);
  EXPECT_EQ(block.backgroundRepeat, kNoRepeat);
}

TEST_F(CssDeclarationTest, TextAlignKeepsTheVerticalNibble) {
  StyleBlock block;
  ParseCssDeclaration("vertical-align", "middle", block);
  ParseCssDeclaration("text-align", "right", block);
  // 0x40 for right plus 2 for middle: setting one alignment must mask only its own nibble.
  EXPECT_EQ(block.alignment, 0x42u);
}

TEST_F(CssDeclarationTest, LongTextsAreCutOnCharacterBoundaries) {
  std::string label = "'" + std::string(99, 'x') + "\xC3\xA9" + "'";  // é straddles byte 100
  StyleBlock block = Parse("-qn-marker-label", label.c_str());
  // The label has a limit of 100 bytes. Keeping 100 would leave half of the two-byte character, so
  // it is dropped whole and 99 remain.
  EXPECT_EQ(block.markerLabel, std::string(99, 'x'));

  std::string face = std::string(59, 'f') + "\xE2\x82\xAC";  // €
  block = Parse("font-family", face.c_str());
  // The three bytes of the last character would make 62, so it is dropped whole here as well.
  EXPECT_EQ(block.face, std::string(59, 'f'));

  std::string longUrl = "url(" + std::string(600, 'a') + ")";
  block = Parse("background-image", longUrl.c_str());
  EXPECT_EQ(block.backgroundImageSet, 0);  // refused, not cut into another address
}

TEST_F(CssDeclarationTest, FontFamilyGoesThroughTheInstalledMapper) {
  SetFontFamilyMapper([](std::string_view) { return std::string("DejaVu Sans"); });
  StyleBlock block = Parse("font-family", "Helvetica, sans-serif");
  // The mapper outlives the block it was used for, so it is removed before the expectation;
  // otherwise later font tests would get its face.
  SetFontFamilyMapper(nullptr);
  EXPECT_EQ(block.face, "DejaVu Sans");
}

TEST_F(CssDeclarationTest, InlineStyleAppliesEveryDeclaration) {
  StyleBlock block;
  // Blanks around names and values are trimmed. Empty pieces, a piece without a name and pieces
  // without a colon are skipped, and the ones after them are still read.
  EXPECT_EQ(ParseInlineStyle(" color : red ;width:10px;; bogus; :x; height", block), 1);
  EXPECT_EQ(block.color, 0x0000FF);
  EXPECT_EQ(block.width, 10);
  EXPECT_EQ(block.heightSet, 0);
  EXPECT_EQ(ParseInlineStyle(nullptr, block), 1);
}

TEST_F(CssDeclarationTest, HugeAndBinaryStyleAttributesAreHarmless) {
  std::string huge;
  // Repeats short colour declarations until the text reaches 1 MiB, cycling through #100 to #999.
  for (int i = 0; huge.size() < (1 << 20); ++i) huge += "color: #" + std::to_string(100 + i % 900) + ";";
  StyleBlock block;
  ParseInlineStyle(huge.c_str(), block);
  EXPECT_EQ(block.colorSet, 1);

  std::string binary;
  // The formula gives 1 to 255 and never 0, since a zero byte would end the C string early.
  for (int i = 1; i < 256 * 8; ++i) binary += static_cast<char>(i * 37 % 255 + 1);
  StyleBlock other;
  ParseInlineStyle(binary.c_str(), other);
  std::string oneValue = "font: " + std::string(1 << 20, 'a');
  ParseInlineStyle(oneValue.c_str(), other);
  std::string urls = "background: " + std::string(100000, '(') + "url(" + std::string(100000, ' ');
  // No expectation follows the last three inputs; the check is that parsing them comes to an end
  // without a crash.
  ParseInlineStyle(urls.c_str(), other);
}

}  // namespace
