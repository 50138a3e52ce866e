#include "layout/paint/paint_kinds.h"

#include "layout/style/style_queries.h"
#include "layout/tree/tag_codes.h"

namespace paint {

bool HasNoWidth(const Element& e) {
  if (!e.style.widthSet) return true;
  return e.style.widthUnit == kUnitAuto && !e.FindAncestorByTag(tag_code::kDiv);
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

bool HasBorder(const Element& e) { return e.style.borderSet || e.style.borderTagDefault; }

COLORREF Resolved(const Element& e, int colour, COLORREF fallback) {
  if (colour == kColorTransparent) colour = ResolveInheritedValue(&e, colour);
  return colour < 0 ? fallback : static_cast<COLORREF>(colour);
}

COLORREF TextColor(const Element& e) {
  if (e.style.colorSet || e.style.colorInherited) return Resolved(e, e.style.color, 0);
  return static_cast<COLORREF>(GetInheritedStyleValue(&e));
}

}  // namespace paint
