/*
 * Derives from an element's tag and style how far its background and borders spread and which
 * colours it paints with. The functions keep no state; the border rule widens the background rule,
 * and the text colour shares its resolving step with other colours.
 */
#include "layout/paint/paint_kinds.h"

#include "layout/style/style_queries.h"
#include "layout/tree/tag_codes.h"

namespace paint {

bool HasNoWidth(const Element& e) {
  if (!e.Style().widthSet) return true;
  // An auto width inside a div counts as a width of its own.
  return e.Style().widthUnit == kUnitAuto && !e.FindAncestorByTag(tag_code::kDiv);
}

bool IsSpanningBlock(const Element& e) {
  switch (e.tagCode) {
    case tag_code::kP:
    case tag_code::kLi:
    case tag_code::kBlockquote:
      return true;
    case tag_code::kDiv:
      return !e.IsFloat();
    default:
      return e.isHeading || e.isList;
  }
}

bool IsSpanningBorderBlock(const Element& e) {
  return IsSpanningBlock(e) || e.tagCode == tag_code::kDt || e.tagCode == tag_code::kDl;
}

LONG ContentWidth(const Element& e) { return e.contentArea.right - e.contentArea.left; }

bool HasBorder(const Element& e) { return e.Style().borderSet || e.Style().borderTagDefault; }

COLORREF Resolved(const Element& e, int colour, COLORREF fallback) {
  if (colour == kColorTransparent) colour = ResolveInheritedValue(&e, colour);
  // A value still negative after the lookup is no colour, so the fallback stands in.
  return colour < 0 ? fallback : static_cast<COLORREF>(colour);
}

COLORREF TextColor(const Element& e) {
  if (e.Style().colorSet || e.Style().colorInherited) return Resolved(e, e.Style().color, 0);
  return static_cast<COLORREF>(GetInheritedStyleValue(&e));
}

}  // namespace paint
