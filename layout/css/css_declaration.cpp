/*
 * Applies CSS declarations to a StyleBlock, one at a time or as the list in a style attribute. The
 * name is lowered and looked up in a table that folds many property names into fewer cases, and a
 * switch hands the value to a helper here or to the font, background, border or colour parser.
 * Parsers that serve several names get the lowered name as well, to tell sides and parts apart.
 * The value is passed on as written, so each parser decides whether case matters. Declarations
 * write straight into the shared block, so their order counts: a later one replaces what an
 * earlier one stored in the same field.
 */
#include "layout/css/css_declaration.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/str_buf.h"
#include "foundation/token_list.h"
#include "layout/css/css_background.h"
#include "layout/css/css_border.h"
#include "layout/css/css_color.h"
#include "layout/css/css_font.h"
#include "layout/css/css_length.h"
#include "layout/css/css_text.h"
#include "layout/style/style_block.h"
#include "platform/text_encoding.h"

namespace {

// One entry can stand for a whole group of names: the "Part" and "Side" entries and kBorder say
// which parser to call, and that parser reads the name again to find the exact target.
enum class Property {
  kLock, kMarkerLabel, kMarkerColor, kMarkerBorderColor, kMarkerBackgroundColor,
  kListStyleType, kFont, kFontPart, kDirection, kTextDecoration, kBackgroundPart, kBackground,
  kBorder, kWidth, kHeight, kTextAlign, kVerticalAlign, kFloat, kClear, kTextIndent,
  kMarginSide, kMargin, kPadding, kPaddingSide, kColor
};

// The name must already be lower case. The result points into a table that is built once and never
// changed, so it stays valid; null means an unknown property.
Property const* Lookup(const std::string& name) {
  static const std::unordered_map<std::string_view, Property> kTable = {
      {"-qn-lock", Property::kLock},
      {"-qn-marker-label", Property::kMarkerLabel},
      {"-qn-marker-color", Property::kMarkerColor},
      {"-qn-marker-border-color", Property::kMarkerBorderColor},
      {"-qn-marker-background-color", Property::kMarkerBackgroundColor},
      {"list-style-type", Property::kListStyleType},
      {"font-size", Property::kFontPart},
      {"font-style", Property::kFontPart},
      {"font-weight", Property::kFontPart},
      {"font-family", Property::kFontPart},
      {"font", Property::kFont},
      {"direction", Property::kDirection},
      {"text-decoration", Property::kTextDecoration},
      {"background-image", Property::kBackgroundPart},
      {"background-repeat", Property::kBackgroundPart},
      {"background-color", Property::kBackgroundPart},
      {"background-position", Property::kBackgroundPart},
      {"background", Property::kBackground},
      {"border", Property::kBorder},
      {"border-left", Property::kBorder},
      {"border-right", Property::kBorder},
      {"border-top", Property::kBorder},
      {"border-bottom", Property::kBorder},
      {"border-left-color", Property::kBorder},
      {"border-top-color", Property::kBorder},
      {"border-right-color", Property::kBorder},
      {"border-bottom-color", Property::kBorder},
      {"border-color", Property::kBorder},
      {"border-left-style", Property::kBorder},
      {"border-top-style", Property::kBorder},
      {"border-right-style", Property::kBorder},
      {"border-bottom-style", Property::kBorder},
      {"border-style", Property::kBorder},
      {"border-left-width", Property::kBorder},
      {"border-top-width", Property::kBorder},
      {"border-right-width", Property::kBorder},
      {"border-bottom-width", Property::kBorder},
      {"border-width", Property::kBorder},
      {"width", Property::kWidth},
      {"height", Property::kHeight},
      {"text-align", Property::kTextAlign},
      {"vertical-align", Property::kVerticalAlign},
      {"float", Property::kFloat},
      {"clear", Property::kClear},
      {"text-indent", Property::kTextIndent},
      {"margin-top", Property::kMarginSide},
      {"margin-bottom", Property::kMarginSide},
      {"margin-left", Property::kMarginSide},
      {"margin-right", Property::kMarginSide},
      {"margin", Property::kMargin},
      {"padding", Property::kPadding},
      {"padding-top", Property::kPaddingSide},
      {"padding-bottom", Property::kPaddingSide},
      {"padding-left", Property::kPaddingSide},
      {"padding-right", Property::kPaddingSide},
      {"color", Property::kColor},
  };
  auto it = kTable.find(name);
  return it == kTable.end() ? nullptr : &it->second;
}

// Clearing inherit matters when an earlier declaration said "inherit": the explicit value then
// takes its place.
void SetExtValue(StyleBlock& block, int index, int value) {
  StyleExtValue& ext = block.ext[index];
  ext.set = 1;
  ext.inherit = 0;
  ext.value = value;
}

void ParseLock(StyleBlock& block, std::string_view value) {
  if (value == "true" || value == "yes") {
    SetExtValue(block, kExtLock, 1);
  } else if (value == "false" || value == "no") {
    // An explicit "no" is stored as a set 0, which differs from a lock that was never given.
    SetExtValue(block, kExtLock, 0);
  } else if (value == "inherit") {
    // The stored value is left as it was; the inherit mark is what changes.
    block.ext[kExtLock].set = 1;
    block.ext[kExtLock].inherit = 1;
  }
}

void ParseMarkerLabel(StyleBlock& block, std::string_view value) {
  // One matching pair of quotes is removed. The length test keeps a lone quote character, which is
  // its own front and back, from being taken as a pair.
  if (value.size() >= 2 && value.front() == value.back() &&
      (value.front() == '\'' || value.front() == '"')) {
    value = value.substr(1, value.size() - 2);
  }
  block.markerLabelSet = 1;
  // The cut comes before the decoding, so the limit applies to the text as written, and an escape
  // uses up its full written length. An empty label is still marked as set.
  block.markerLabel = DecodeCssEscapes(CutUtf8(value, StyleBlock::kMaxMarkerLabel));
}

void ParseMarkerColor(StyleBlock& block, int index, std::string_view value) {
  int color = ParseCssColor(value, 0);
  // kColorNone alone is refused, so an unreadable colour keeps the earlier one while
  // kColorTransparent is stored like a colour.
  if (color != kColorNone) SetExtValue(block, index, color);
}

// The keyword's code from a table of (keyword, code), any case; -1 when it is none.
int KeywordCode(std::string_view value,
                std::initializer_list<std::pair<const char*, int>> table) {
  for (const auto& [name, code] : table) {
    if (AsciiEqualsNoCase(value, name)) return code;
  }
  return -1;
}

// Takes the result of KeywordCode directly: -1 for an unknown keyword leaves the target untouched,
// while 0 is a valid code.
void SetKeywordValue(StyleValue& target, int code) {
  if (code >= 0) InitStyleValue(target, code, 0, 0, 3, 1, 1, 0);
}

void ParseTextDecoration(StyleBlock& block, std::string_view value) {
  block.fontSet = 1;
  block.fontOrigin = 3;
  if (AsciiEqualsNoCase(value, "underline")) {
    block.underline = 1;
    block.givenFlags.underline = 1;
  } else if (AsciiEqualsNoCase(value, "line-through")) {
    block.lineThrough = 1;
    block.givenFlags.lineThrough = 1;
  } else if (AsciiEqualsNoCase(value, "none")) {
    block.noDecoration = 1;
  }
}

// Serves both width and height: the flag picks the fields once, through references, and the steps
// after that are the same. "auto" is matched in lower case.
void ParseSize(StyleBlock& block, bool width, std::string_view value) {
  int unit = 0, length = 0;
  bool isAuto = value == "auto";
  // Must come before the first write, so that a bad length leaves the earlier size in place.
  if (!isAuto && !ParseCssLengthValue(value, unit, length)) return;
  int& set = width ? block.widthSet : block.heightSet;
  std::uint16_t& storedUnit = width ? block.widthUnit : block.heightUnit;
  std::int16_t& storedValue = width ? block.width : block.height;
  StyleOrigin& origin = width ? block.widthOrigin : block.heightOrigin;
  set = 1;
  origin = 3;
  storedUnit = static_cast<std::uint16_t>(isAuto ? int{kUnitAuto} : unit);
  // For "auto" the unit says it all and the old number stays behind, so readers must look at the
  // unit first. The field has 16 bits, hence the clamp on a length.
  if (!isAuto) storedValue = ClampToInt16(length);
}

void ParseTextAlign(StyleBlock& block, std::string_view value) {
  if (AsciiEqualsNoCase(value, "justify")) return;
  int code =
      KeywordCode(value, {{"left", kAlignLeft}, {"center", kAlignCenter}, {"right", kAlignRight}});
  if (code < 0) return;
  block.textAlignSet = 1;
  block.textAlignOrigin = 3;
  // Both alignments share one number. The vertical bits are kept and the rest is replaced, so
  // "text-align" does not disturb an earlier "vertical-align".
  block.alignment = (block.alignment & kAlignVertical) | static_cast<unsigned>(code);
}

// The vertical nibble takes the keyword's own code, the value the attribute hint and layout use.
void ParseVerticalAlign(StyleBlock& block, std::string_view value) {
  int code = KeywordCode(value,
                         {{"top", kAlignTop}, {"middle", kAlignMiddle}, {"bottom", kAlignBottom}});
  if (code < 0) return;
  block.verticalAlignSet = 1;
  block.verticalAlignOrigin = 3;
  // The mirror of ParseTextAlign: the vertical bits are cleared first, since the new code would
  // otherwise mix with the old one.
  block.alignment = (block.alignment & ~kAlignVertical) | static_cast<unsigned>(code);
}

// Shared by the shorthands and the single sides, so both leave the same marks. "margin: 1px;
// margin-left: 5px" ends with 5px on the left, and the reverse order ends with 1px.
void SetBoxValue(StyleValue& target, int unit, int value) {
  InitStyleValue(target, value, unit, 0, 3, 1, 1, 0);
  SetStyleValueFlag(target, 0);
}

// Whatever is not top, bottom or left counts as right, so callers must pass one of the four side
// names, as the lookup table ensures.
int SideIndex(std::string_view suffix) {
  if (suffix == "top") return kSideTop;
  if (suffix == "bottom") return kSideBottom;
  if (suffix == "left") return kSideLeft;
  return kSideRight;
}

// "margin" and "padding": one to four lengths in CSS order (top, right, bottom, left).
int ParseBoxShorthand(StyleValue (&sides)[4], std::string_view value) {
  std::vector<std::string_view> tokens = SplitAtSpaces(value);
  // Besides rejecting an empty value, this keeps count - 1 below from becoming a negative index.
  if (tokens.empty()) return 0;
  int units[4], values[4];
  int count = 0;
  for (std::string_view t : tokens) {
    int unit = 0, length = 0;
    // One bad token fails the whole value before a side is written. This holds for tokens after
    // the fourth too, which are checked and then dropped.
    if (!ParseCssLengthValue(t, unit, length)) return 0;
    if (count < 4) {
      units[count] = unit;
      values[count] = length;
      ++count;
    }
  }
  // The CSS position (top 0, right 1, bottom 2, left 3) each side takes for 1 to 4 values.
  static const int kTop[4] = {0, 0, 0, 0}, kRight[4] = {0, 1, 1, 1};
  static const int kBottom[4] = {0, 0, 2, 2}, kLeft[4] = {0, 1, 1, 3};
  // Listed as top, bottom, left, right, which must match the side codes that index the block's
  // arrays. For "1px 2px 3px" the picks are 0, 2, 1, 1: top 1px, bottom 3px, left and right 2px.
  const int pick[4] = {kTop[count - 1], kBottom[count - 1], kLeft[count - 1], kRight[count - 1]};
  for (int side = 0; side < 4; ++side) SetBoxValue(sides[side], units[pick[side]], values[pick[side]]);
  return 1;
}

void ParseBoxSide(StyleValue (&sides)[4], std::string_view name, std::string_view value) {
  int unit = 0, length = 0;
  if (!ParseCssLengthValue(value, unit, length)) return;
  // The side is the text after the first '-': "padding-left" gives "left".
  SetBoxValue(sides[SideIndex(name.substr(name.find('-') + 1))], unit, length);
}

}  // namespace

void ParseListStyleType(StyleBlock& block, std::string_view value, std::string_view property) {
  // The position in this list is the stored code: "decimal" is 3 and "none" is 14. Reordering
  // would change the meaning of stored values, and the loop bound must match the length of the
  // list.
  static const char* const kTypes[] = {
      "disc",        "circle",      "square",      "decimal",     "decimal-leading-zero",
      "lower-roman", "upper-roman", "lower-greek", "lower-latin", "upper-latin",
      "armenian",    "georgian",    "lower-alpha", "upper-alpha", "none"};
  for (int code = 0; code < 15; ++code) {
    if (value == kTypes[code]) {
      SetExtValue(block, kExtListStyleType, code);
      return;
    }
  }
}

int ParseCssDeclaration(std::string_view rawName, std::string_view value, StyleBlock& block) {
  const std::string name = AsciiLower(rawName);
  const Property* property = Lookup(name);
  // An unknown property counts as handled, so 0 is left to mean a compound value that failed.
  if (!property) return 1;
  switch (*property) {
    case Property::kLock: ParseLock(block, value); break;
    case Property::kMarkerLabel: ParseMarkerLabel(block, value); break;
    case Property::kMarkerColor: ParseMarkerColor(block, kExtMarkerColor, value); break;
    case Property::kMarkerBorderColor:
      ParseMarkerColor(block, kExtMarkerBorderColor, value);
      break;
    case Property::kMarkerBackgroundColor:
      ParseMarkerColor(block, kExtMarkerBackgroundColor, value);
      break;
    case Property::kListStyleType: ParseListStyleType(block, value, name); break;
    case Property::kFontPart: ParseFontProperty(block, value, name); break;
    // The compound properties return their own result, whereas a single value that is refused
    // still ends in 1.
    case Property::kFont: return ParseFontShorthand(block, value);
    case Property::kDirection:
      SetKeywordValue(block.direction,
                      KeywordCode(value, {{"rtl", kDirectionRtl}, {"ltr", kDirectionLtr}}));
      break;
    case Property::kTextDecoration: ParseTextDecoration(block, value); break;
    case Property::kBackgroundPart: ParseBackgroundProperty(block, value, name); break;
    case Property::kBackground: return ParseBackgroundShorthand(block, value);
    case Property::kBorder: return ParseBorderProperty(block, name, value);
    case Property::kWidth: ParseSize(block, true, value); break;
    case Property::kHeight: ParseSize(block, false, value); break;
    case Property::kTextAlign: ParseTextAlign(block, value); break;
    case Property::kVerticalAlign: ParseVerticalAlign(block, value); break;
    case Property::kFloat:
      // "float" and "clear" share the left, right and none codes; "clear" adds one for both.
      SetKeywordValue(block.floatValue, KeywordCode(value, {{"left", kFloatLeft},
                                                            {"right", kFloatRight},
                                                            {"none", kFloatNone}}));
      break;
    case Property::kClear:
      SetKeywordValue(block.clear, KeywordCode(value, {{"left", kFloatLeft},
                                                       {"right", kFloatRight},
                                                       {"both", kClearBoth},
                                                       {"none", kFloatNone}}));
      break;
    // The braces are needed: without them the jump to a later case would cross the initialised
    // variables, which C++ forbids.
    case Property::kTextIndent: {
      int unit = 0, length = 0;
      if (ParseCssLengthValue(value, unit, length)) {
        InitStyleValue(block.textIndent, length, unit, 1, 3, 1, 1, 0);
      }
      break;
    }
    case Property::kMarginSide: ParseBoxSide(block.margins, name, value); break;
    case Property::kMargin: return ParseBoxShorthand(block.margins, value);
    case Property::kPadding: return ParseBoxShorthand(block.paddings, value);
    case Property::kPaddingSide: ParseBoxSide(block.paddings, name, value); break;
    case Property::kColor: {
      int color = ParseCssColor(value, 0);
      // An unreadable colour leaves the colour and its marks from an earlier declaration standing.
      if (color != kColorNone) {
        block.color = color;
        block.colorSet = 1;
        block.colorOrigin = 3;
      }
      break;
    }
  }
  return 1;
}

int ParseInlineStyle(const char* text, StyleBlock& block, Element* element) {
  // An element without a style attribute is a normal case, not a failure.
  if (!text) return 1;
  TokenList list(text, 2, ';');
  list.Rewind();
  StrBuf name, value;
  while (list.Next(name, value)) {
    // The result is ignored on purpose of the loop: a declaration that fails does not stop those
    // after it. The views point into name and value, which the next turn fills again, so they hold
    // for this call alone.
    ParseCssDeclaration(std::string_view(name.GetBuffer(), name.GetLength()),
                        std::string_view(value.GetBuffer(), value.GetLength()), block);
  }
  return 1;
}
