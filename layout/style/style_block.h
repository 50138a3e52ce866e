#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The style records shared by the CSS reader, the cascade and layout. One StyleBlock is both an
// element's computed style and the declaration block of a rule or a style attribute. Flags are
// 32-bit integers used as booleans; origins are 0 nothing, 1 presentational attribute, 3 style
// sheet, 2 style attribute; colours are 0x00BBGGRR, kColorTransparent or kColorNone.

using StyleOrigin = std::uint8_t;

// Lengths: 0 pixels, 1 percent, 2 em in hundredths; widths and heights also 3 auto.
enum CssUnit : std::uint8_t { kUnitPixels = 0, kUnitPercent = 1, kUnitEm = 2, kUnitAuto = 3 };

// Index of the four box sides of margins and paddings.
enum BoxSide { kSideTop = 0, kSideBottom = 1, kSideLeft = 2, kSideRight = 3 };
// Index of the four border sides, which keep another order.
enum BorderIndex { kBorderLeft = 0, kBorderTop = 1, kBorderRight = 2, kBorderBottom = 3 };

// The editor's extension values.
enum ExtIndex {
  kExtListStyleType = 0,
  kExtLock = 1,
  kExtMarkerColor = 2,
  kExtMarkerBackgroundColor = 3,
  kExtMarkerBorderColor = 4,
  kExtCount = 5
};

// Bits of the repeat-and-position word.
enum BackgroundBits : std::uint16_t {
  kRepeat = 1,
  kRepeatX = 2,
  kRepeatY = 4,
  kNoRepeat = 8,
  kPositionRight = 0x100,
  kPositionBottom = 0x200,
  kPositionCenterX = 0x400,
  kPositionCenterY = 0x800
};

// Border style codes; kBorderStyleUnknown is the parser's "not a style".
enum BorderStyleCode {
  kBorderSolid = 0,
  kBorderDashed = 1,
  kBorderDotted = 2,
  kBorderDouble = 100,
  kBorderGroove = 101,
  kBorderRidge = 102,
  kBorderInset = 103,
  kBorderWindowInset = 104,
  kBorderOutset = 105,
  kBorderNone = 106,
  kBorderStyleUnknown = 0xFFFF
};

// Values of StyleBlock::direction.
constexpr int kDirectionLtr = 16;
constexpr int kDirectionRtl = 64;
// Values of StyleBlock::floatValue and StyleBlock::clear.
constexpr int kFloatNone = 0;
constexpr int kFloatLeft = 16;
constexpr int kFloatRight = 64;
constexpr int kClearBoth = 80;
// Colour values beside the 0x00BBGGRR colours.
constexpr int kColorNone = -1;
constexpr int kColorTransparent = -2;
constexpr int kWhite = 0xFFFFFF;
// The grey a withdrawn or re-inherited text colour falls back to.
constexpr int kWithdrawnTextColor = 0x808080;
// The weight a withdrawn or re-inherited weight falls back to.
constexpr int kWeightThin = 100;
// StyleBlock::alignment: the high nibble horizontal, the low nibble vertical.
constexpr std::uint32_t kAlignLeft = 0x10;
constexpr std::uint32_t kAlignCenter = 0x20;
constexpr std::uint32_t kAlignRight = 0x40;
constexpr std::uint32_t kAlignHorizontal = 0xF0;
constexpr std::uint32_t kAlignTop = 0x01;
constexpr std::uint32_t kAlignMiddle = 0x02;
constexpr std::uint32_t kAlignBottom = 0x04;
constexpr std::uint32_t kAlignVertical = 0x0F;

// One length-like or keyword property.
struct StyleValue {
  int set = 0;
  int inherited = 0;  // kept when a declaration is applied over the value
  StyleOrigin origin = 0;
  int value = 0;
  std::uint8_t unit = 0;
  int flagA = 0;
  int flagB = 0;
  bool operator==(const StyleValue&) const = default;
};

struct BorderSide {
  int style = 0;
  std::int16_t width = 0;  // pixels
  int color = 0;
  int styleOrWidthSet = 0;
  int colorSet = 0;
  // A declaration named the style: a block that gives only a width keeps the side's style.
  int styleGiven = 0;
  bool operator==(const BorderSide&) const = default;
};

struct StyleExtValue {
  int set = 0;
  int setByInline = 0;
  int inherit = 0;  // -qn-lock: inherit
  int value = 0;
  bool operator==(const StyleExtValue&) const = default;
};

// The six font properties a value can be given for or inherited in.
struct FontFlags {
  int weight = 0;
  int underline = 0;
  int italic = 0;
  int size = 0;
  int family = 0;
  int lineThrough = 0;
  bool operator==(const FontFlags&) const = default;
};

struct StyleBlock {
  static constexpr int kMaxImageAddress = 511;  // bytes
  static constexpr int kMaxFace = 60;
  static constexpr int kMaxMarkerLabel = 100;

  int backgroundColorSet = 0;
  int backgroundColor = 0;
  StyleOrigin backgroundColorOrigin = 0;
  int backgroundImageSet = 0;
  std::string backgroundImage;  // URL or local path
  int backgroundImageLocal = 0;  // the address is a local path (from a "file://" URL)
  std::uint16_t backgroundRepeat = 0;  // repeat-and-position word (BackgroundBits)
  std::int16_t backgroundX = 0;        // percent or pixels
  std::int16_t backgroundY = 0;
  std::uint16_t backgroundPixelFlags = 0;  // low byte: x in pixels; high byte: y in pixels
  StyleOrigin backgroundImageOrigin = 0;   // also of the repeat and position fields

  StyleValue textIndent;
  StyleValue direction;  // kDirectionRtl, kDirectionLtr
  int rtl = 0;           // computed: the element runs right to left
  int bidiOverride = 0;
  StyleValue margins[4];  // BoxSide order

  int fontSet = 0;
  std::int16_t fontSize = 0;  // in fontSizeUnit; layout resolves it to Element::pixelFontSize
  std::uint16_t fontSizeUnit = 0;
  int italic = 0;
  int underline = 0;
  int lineThrough = 0;
  int weight = 0;  // 100 to 900
  std::uint16_t noDecoration = 0;
  std::string face;
  StyleOrigin fontOrigin = 0;
  FontFlags inheritedFlags;
  FontFlags givenFlags;
  int weightGivenAsReset = 0;
  int styleGivenAsNormal = 0;

  int colorSet = 0;
  int color = 0;
  StyleOrigin colorOrigin = 0;
  int colorInherited = 0;
  int backgroundInherited = 0;
  int fontInherited = 0;

  int textAlignSet = 0;
  int textAlignInherited = 0;
  StyleOrigin textAlignOrigin = 0;
  int verticalAlignSet = 0;
  int verticalAlignInherited = 0;
  StyleOrigin verticalAlignOrigin = 0;
  std::uint32_t alignment = 0;  // kAlign... bits

  StyleValue floatValue;  // kFloatNone, kFloatLeft, kFloatRight
  StyleValue clear;       // kFloatNone, kFloatLeft, kFloatRight, kClearBoth

  int borderSet = 0;
  BorderSide borders[4];  // BorderIndex order
  std::int16_t cellSpacing = 0;
  int cellSpacingSet = 0;
  // Spans of the "colspan" and "rowspan" attributes; below 2 counts as 1.
  std::int16_t colSpan = 0;
  std::int16_t rowSpan = 0;
  // The borders are the tag's built-in ones (caption): they count although the group is not set.
  int borderTagDefault = 0;
  StyleValue paddings[4];  // BoxSide order
  StyleOrigin borderOrigin = 0;
  int borderInherited = 0;

  int widthSet = 0;
  int heightSet = 0;
  std::uint16_t widthUnit = 0;  // CssUnit
  std::int16_t width = 0;
  std::uint16_t heightUnit = 0;
  std::int16_t height = 0;
  StyleOrigin widthOrigin = 0;
  StyleOrigin heightOrigin = 0;

  StyleExtValue ext[kExtCount];  // ExtIndex order

  int markerLabelSet = 0;
  int markerLabelSetByInline = 0;
  std::string markerLabel;  // "element-name", "attr(name)" or a literal label

  bool operator==(const StyleBlock&) const = default;
};

// A hash of the values that tell most styles apart: equal blocks hash alike.
std::size_t HashStyleBlock(const StyleBlock& block);

// Writes the fields of a StyleValue.
void InitStyleValue(StyleValue& target, int value, int unit, int flagB, StyleOrigin origin,
                    int set, int flagA, int inherited);
// Writes flag A of a StyleValue.
void SetStyleValueFlag(StyleValue& target, int value);
// A rule's block starts with every border side none (106) and 3 pixels wide.
void InitRuleBlock(StyleBlock& block);
