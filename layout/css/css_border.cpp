/*
 * Parses CSS border properties into the four side records of a StyleBlock and the fields they
 * share. The property name decides the route: a shorthand for one or all sides, one kind of value
 * spread over four sides, or one kind for a single side. All routes use the same colour, style and
 * width readers. They read a value completely before writing, so one that is refused with 0 leaves
 * the block unchanged.
 */
#include "layout/css/css_border.h"

#include <string>
#include <vector>

#include "layout/css/css_color.h"
#include "layout/css/css_length.h"
#include "layout/css/css_text.h"
#include "layout/style/style_block.h"
#include "platform/text_encoding.h"

namespace {

// The side named by a property suffix, or -1 for all four.
int SideOf(std::string_view name) {
  if (name == "left") return kBorderLeft;
  if (name == "top") return kBorderTop;
  if (name == "right") return kBorderRight;
  if (name == "bottom") return kBorderBottom;
  return -1;
}

// A width keyword or a length; lengths that are not pixels count in hundredths.
bool ParseBorderWidth(std::string_view text, int& width) {
  if (text == "thin") {
    width = 1;
  } else if (text == "medium") {
    width = 3;
  } else if (text == "thick") {
    width = 5;
  } else {
    int unit = 0, value = 0;
    if (!ParseCssLengthValue(text, unit, value)) return false;
    // The division drops the fraction: 250 hundredths give a width of 2.
    width = unit == 0 ? value : value / 100;
  }
  return true;
}

void MarkGroupOrigin(StyleBlock& block) {
  block.borderOrigin = 3;
  block.borderInherited = 0;
}

// The sides, in BorderIndex order, that each of 1 to 4 values applies to in CSS order
// (top, right, bottom, left).
int ValueForSide(int count, int side) {
  // CSS order index of each side: top 0, right 1, bottom 2, left 3.
  static const int kCssIndex[4] = {3, 0, 1, 2};  // left, top, right, bottom
  static const int kPick[4][4] = {
      {0, 0, 0, 0},  // one value
      {0, 1, 0, 1},  // top/bottom, right/left
      {0, 1, 2, 1},  // top, right/left, bottom
      {0, 1, 2, 3},
  };
  // Two steps: the side's place in CSS order, then the value for that place. For "1px 2px 3px",
  // left is place 3, and row 3 of the table picks index 1, so it takes 2px from the right side.
  // count must be 1 to 4.
  return kPick[count - 1][kCssIndex[side]];
}

int ParseMultiValue(StyleBlock& block, std::string_view kind, std::string_view value) {
  std::vector<std::string_view> tokens = SplitAtSpaces(value);
  if (tokens.empty()) return 0;
  // Values are gathered first and stored only after the last token has been read, so a bad third
  // token does not leave two sides changed.
  std::vector<int> values;
  for (std::string_view t : tokens) {
    int v = 0;
    if (kind == "color") {
      v = ParseCssColor(t, 0);
      if (v == kColorNone) return 0;
    } else if (kind == "style") {
      v = ParseBorderStyle(t);
      if (v == kBorderStyleUnknown) return 0;
    } else if (!ParseBorderWidth(t, v)) {
      return 0;
    }
    values.push_back(v);
  }
  // Keeps the row within kPick. Tokens past the fourth must still be readable, but they set
  // nothing.
  int count = values.size() > 4 ? 4 : static_cast<int>(values.size());
  for (int side = 0; side < 4; ++side) {
    BorderSide& s = block.borders[side];
    int v = values[ValueForSide(count, side)];
    if (kind == "color") {
      s.color = v;
      s.colorSet = 1;
    } else if (kind == "style") {
      s.style = v;
      s.styleGiven = 1;
      s.styleOrWidthSet = 1;
    } else {
      s.width = ClampToInt16(v);
      s.styleOrWidthSet = 1;
    }
  }
  // Widths alone leave borderSet and the group's origin as they were.
  if (kind != "width") {
    block.borderSet = 1;
    MarkGroupOrigin(block);
  }
  return 1;
}

// An unreadable colour counts as handled and returns 1, while an unreadable style or width returns
// 0; none of them changes the block.
int ParseSideValue(StyleBlock& block, int side, std::string_view kind, std::string_view value) {
  BorderSide& s = block.borders[side];
  if (kind == "color") {
    int color = ParseCssColor(value, 0);
    if (color == kColorNone) return 1;  // ignored
    s.color = color;
    s.colorSet = 1;
    MarkGroupOrigin(block);
  } else if (kind == "style") {
    int style = ParseBorderStyle(value);
    if (style == kBorderStyleUnknown) return 0;
    s.style = style;
    s.styleGiven = 1;
    s.styleOrWidthSet = 1;
    block.borderSet = 1;
    MarkGroupOrigin(block);
  } else {
    int width = 0;
    if (!ParseBorderWidth(value, width)) return 0;
    s.width = ClampToInt16(width);
    s.styleOrWidthSet = 1;
  }
  return 1;
}

int ParseShorthand(StyleBlock& block, int side, std::string_view value) {
  // The width starts at 3, the same as "medium", so "solid red" gives a border 3 wide.
  int color = 0, style = 0, width = 3;
  bool hasColor = false, hasStyle = false, any = false;
  for (std::string_view t : SplitAtSpaces(value)) {
    // Each token is tried as a colour, then a style, then a width, so "1px solid red" and "red 1px
    // solid" mean the same. A token that is none of these refuses the whole value, and a later
    // token of the same kind replaces an earlier one.
    int c = ParseCssColor(t, 0);
    if (c != kColorNone) {
      color = c;
      hasColor = true;
    } else if (int s = ParseBorderStyle(t); s != kBorderStyleUnknown) {
      style = s;
      hasStyle = true;
    } else if (!ParseBorderWidth(t, width)) {
      return 0;
    }
    any = true;
  }
  // An empty value has no tokens and is refused before the default width can be stored.
  if (!any) return 0;
  MarkGroupOrigin(block);
  for (int i = 0; i < 4; ++i) {
    // A side of -1 lets all four through.
    if (side >= 0 && i != side) continue;
    BorderSide& s = block.borders[i];
    if (hasColor) {
      s.color = color;
      s.colorSet = 1;
    }
    if (hasStyle) {
      s.style = style;
      s.styleGiven = 1;
      block.borderSet = 1;
    }
    s.width = ClampToInt16(width);
    s.styleOrWidthSet = 1;
  }
  return 1;
}

}  // namespace

int ParseBorderStyle(std::string_view text) {
  static const struct {
    const char* name;
    int code;
  } kStyles[] = {
      {"solid", kBorderSolid},   {"dashed", kBorderDashed}, {"dotted", kBorderDotted},
      {"double", kBorderDouble}, {"groove", kBorderGroove}, {"ridge", kBorderRidge},
      {"inset", kBorderInset},   {"window-inset", kBorderWindowInset},
      {"outset", kBorderOutset}, {"none", kBorderNone},     {"hidden", kBorderNone},
  };
  for (const auto& s : kStyles) {
    if (AsciiEqualsNoCase(text, s.name)) return s.code;
  }
  // Differs from kBorderNone, so that callers can tell an unknown word from "none"; the shorthand
  // then tries it as a width.
  return kBorderStyleUnknown;
}

int ParseBorderProperty(StyleBlock& block, std::string_view property, std::string_view value) {
  // property is "border", "border-<side>", "border-<kind>" or "border-<side>-<kind>".
  std::string_view rest = property.substr(6);  // after "border"
  if (rest.empty()) return ParseShorthand(block, -1, value);
  rest.remove_prefix(1);  // the "-"
  size_t dash = rest.find('-');
  // "border-top-color" leaves "top-color", which splits into the side "top" and the kind "color".
  // Without a second dash, the substr takes all of rest.
  std::string_view first = rest.substr(0, dash);
  int side = SideOf(first);
  if (dash == std::string_view::npos) {
    // A lone word that names no side, such as "color" in "border-color", is the kind, and its
    // values go to all four sides.
    if (side >= 0) return ParseShorthand(block, side, value);
    return ParseMultiValue(block, first, value);
  }
  return ParseSideValue(block, side, rest.substr(dash + 1), value);
}
