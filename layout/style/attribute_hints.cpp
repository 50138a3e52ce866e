/*
 * Turns presentational attributes such as width, align or dir into fields of the element's
 * StyleBlock. ApplyAttributeHint first asks HasHint whether the name is mapped, then passes
 * WriteHint to ChangeStyle as the edit to make. Names and keywords are compared without regard to
 * ASCII case, and numbers go through DecimalValue, except cellpadding, which is read as a CSS
 * length. The origin stored beside a value decides later, in IsStrongerOrigin, which declarations
 * may replace it.
 */
#include <cerrno>
#include <cstdlib>

#include "layout/css/css_length.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "platform/text_encoding.h"

namespace {

constexpr StyleOrigin kAttributeOrigin = 1;
// Cell padding and dir are stored with the rule's origin, so IsStrongerOrigin lets a later rule
// (equal origin) or a style attribute replace them, but not a value of origin 1.
constexpr StyleOrigin kSheetOrigin = 3;

// Leading decimal number of an attribute value ("50%" gives 50, letters 0), clamped to the
// 16-bit range the style fields hold so that a huge value cannot wrap to a negative one.
int DecimalValue(const CString& text) {
  errno = 0;
  long v = std::strtol(text.GetString(), nullptr, 10);
  // On overflow strtol returns the limit of long, so "99999999999" also ends here as 32767.
  if (v > 32767) v = 32767;
  if (v < -32768) v = -32768;
  return static_cast<int>(v);
}

bool Is(const CString& a, const char* b) { return AsciiEqualsNoCase(a.str(), b); }

// The hint of one attribute written into the style.
void WriteHint(const Element& e, StyleBlock& style, const CString& name, const CString& value) {
  const LONG tagCode = e.tagCode;
  if (Is(name, "colspan") || Is(name, "rowspan")) {
    int v = DecimalValue(value);
    // A span outside 0 to 1000 is dropped to 0, which counts as 1: "2000" gives 0, not 1000.
    if (v < 0 || v > 1000) v = 0;
    (Is(name, "colspan") ? style.colSpan : style.rowSpan) = static_cast<std::int16_t>(v);
  } else if (Is(name, "cellspacing")) {
    int v = DecimalValue(value);
    if (v < 0 || v > 100) v = 0;
    style.cellSpacing = static_cast<std::int16_t>(v);
    style.cellSpacingSet = 1;
  } else if (Is(name, "cellpadding")) {
    StyleValue padding;
    int unit = 0, amount = 0;
    ParseCssLength(value.str(), unit, amount);
    padding.value = amount;
    padding.unit = static_cast<std::uint8_t>(unit);
    padding.set = 1;
    padding.inherited = 0;
    padding.origin = kSheetOrigin;
    for (StyleValue& side : style.paddings) side = padding;
  } else if (Is(name, "border")) {
    style.borderOrigin = kAttributeOrigin;
    int v = DecimalValue(value);
    if (v <= 0) {
      style.borderSet = 0;
      return;
    }
    style.borders[kBorderTop].width = static_cast<std::int16_t>(v);
    style.borderSet = 1;
    // The whole top side is copied, so the other three take its style and colour along with the
    // new width.
    style.borders[kBorderLeft] = style.borders[kBorderRight] = style.borders[kBorderBottom] =
        style.borders[kBorderTop];
  } else if (Is(name, "height") || Is(name, "width")) {
    if (tagCode == tag_code::kMap || tagCode == tag_code::kObject) return;
    bool isWidth = Is(name, "width");
    (isWidth ? style.widthOrigin : style.heightOrigin) = kAttributeOrigin;
    int v = DecimalValue(value);
    int& set = isWidth ? style.widthSet : style.heightSet;
    if (v <= 0) {
      // Zero, a negative number or a word such as "auto" unsets the dimension, while the old
      // number and unit stay in place.
      set = 0;
      return;
    }
    set = 1;
    std::uint16_t unit = value.Find('%') >= 0 ? kUnitPercent : kUnitPixels;
    if (isWidth) {
      style.width = static_cast<std::int16_t>(v);
      style.widthUnit = unit;
    } else {
      style.height = static_cast<std::int16_t>(v);
      style.heightUnit = unit;
    }
  } else if (Is(name, "align")) {
    style.textAlignOrigin = kAttributeOrigin;
    // With alignment 0x42, "center" clears 0x40 and gives 0x22, leaving the vertical nibble alone.
    // An unknown keyword leaves 0x02, still marked as set.
    style.alignment &= ~kAlignHorizontal;
    style.textAlignSet = 1;
    if (Is(value, "left")) style.alignment |= kAlignLeft;
    else if (Is(value, "center")) style.alignment |= kAlignCenter;
    else if (Is(value, "right")) style.alignment |= kAlignRight;
  } else if (Is(name, "valign")) {
    style.verticalAlignOrigin = kAttributeOrigin;
    style.alignment &= ~kAlignVertical;
    style.verticalAlignSet = 1;
    if (Is(value, "top")) style.alignment |= kAlignTop;
    else if (Is(value, "middle")) style.alignment |= kAlignMiddle;
    else if (Is(value, "bottom")) style.alignment |= kAlignBottom;
  } else if (Is(name, "dir")) {
    int direction = 0;
    if (Is(value, "rtl")) direction = kDirectionRtl;
    else if (Is(value, "ltr")) direction = kDirectionLtr;
    else return;
    style.rtl = direction == kDirectionRtl;
    style.direction.value = direction;
    style.direction.set = 1;
    style.direction.origin = kSheetOrigin;
  }
}

// The attributes WriteHint maps into the style.
bool HasHint(const CString& name) {
  // A name added to WriteHint must be added here too, or ApplyAttributeHint returns before
  // reaching it.
  for (const char* hinted : {"colspan", "rowspan", "cellspacing", "cellpadding", "border", "height",
                             "width", "align", "valign", "dir"}) {
    if (Is(name, hinted)) return true;
  }
  return false;
}

}  // namespace

void Element::ApplyAttributeHint(const CString& name, const CString& value) {
  if (!HasHint(name)) return;  // the style stays as it is, shared or not
  ChangeStyle([&](StyleBlock& style) { WriteHint(*this, style, name, value); });
}
