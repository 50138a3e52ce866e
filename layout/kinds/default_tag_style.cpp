#include <string_view>

#include "layout/kinds/element_factory.h"
#include "layout/tree/element.h"

namespace {

// A font entry also marks the font group as set and the font as not inherited.
void MarkFontGiven(StyleBlock& style) {
  style.fontSet = 1;
  style.fontInherited = 0;
}

// Asked for every element made: names compared as views, their lengths first.
bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names) {
    if (name == n) return true;
  }
  return false;
}

}  // namespace

void ApplyDefaultTagStyle(const CString& givenName, Element* element) {
  if (!element) return;
  const std::string_view tagName(givenName.GetString(), static_cast<size_t>(givenName.GetLength()));
  // Only a tag with a presentation of its own writes the style.
  auto own = [element]() -> StyleBlock& { return element->MutableStyle(); };
  static constexpr std::string_view kHeadings[] = {"h1", "h2", "h3", "h4", "h5", "h6"};
  static const int kHeadingSizes[] = {32, 24, 18, 16, 13, 10};

  if (tagName == "strong" || tagName == "b") {
    StyleBlock& style = own();
    style.weight = tagName == "strong" ? 900 : 700;
    style.givenFlags.weight = 1;
    MarkFontGiven(style);
  } else if (IsOneOf(tagName, {"sub", "sup"})) {
    StyleBlock& style = own();
    style.fontSize = 82;
    style.fontSizeUnit = kUnitPercent;
    style.givenFlags.size = 1;
    MarkFontGiven(style);
  } else if (IsOneOf(tagName, {"i", "cite", "dfn", "var", "address", "em"})) {
    StyleBlock& style = own();
    style.italic = 1;
    style.givenFlags.italic = 1;
    MarkFontGiven(style);
  } else if (IsOneOf(tagName, {"code", "samp", "kbd"})) {
    StyleBlock& style = own();
    style.face = "courier new";
    style.givenFlags.family = 1;
    MarkFontGiven(style);
  } else if (tagName == "caption") {
    StyleBlock& style = own();
    for (BorderSide& side : style.borders) {
      side.style = kBorderSolid;
      side.width = 1;
      side.color = 0xC0C0C0;
    }
    style.borderTagDefault = 1;
    style.alignment = (style.alignment & ~kAlignHorizontal) | kAlignCenter;
    style.textAlignInherited = 1;
  } else if (tagName == "th") {
    StyleBlock& style = own();
    // Counts as inherited, so a rule may replace it; the cell's text inherits it.
    style.weight = 700;
    style.inheritedFlags.weight = 1;
    style.alignment = 0x22;
    style.textAlignInherited = 1;
    style.verticalAlignInherited = 1;
  } else if (tagName == "bdo") {
    StyleBlock& style = own();
    style.direction.value = kDirectionRtl;
    style.direction.set = 1;
    style.rtl = 1;
  } else {
    for (int i = 0; i < 6; ++i) {
      if (tagName == kHeadings[i]) {
        StyleBlock& style = own();
        style.fontSize = static_cast<std::int16_t>(kHeadingSizes[i]);
        style.fontSizeUnit = kUnitPixels;
        style.givenFlags.size = 1;
        style.weight = 700;
        style.inheritedFlags.weight = 1;  // as for th
        MarkFontGiven(style);
        break;
      }
    }
  }
}
