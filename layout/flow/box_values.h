#pragma once
#include <algorithm>

#include "layout/style/style_block.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"

// Small readings of an element's geometry and style that the layout steps share.
namespace flow {

inline LONG Width(const RECT& r) { return r.right - r.left; }
inline LONG Height(const RECT& r) { return r.bottom - r.top; }

// Layout's running sums stop at this extent, so that a page of extreme lengths stays far from
// the integer limits wherever its coordinates are added up again (2^28 pixels: no screen and
// no reader needs more).
constexpr LONG kMaxExtent = 1 << 28;
// The saturating sum of layout's terms.
template <class... Terms>
LONG Sum(Terms... terms) {
  return static_cast<LONG>(std::clamp<long long>((0LL + ... + terms), -kMaxExtent, kMaxExtent));
}

// The four paddings in pixels (left, top, right, bottom), resolved with no em base.
RECT Paddings(Element& e);
// The four border widths (left, top, right, bottom).
RECT Borders(Element& e);

inline bool IsCellOrCaption(const Element* e) {
  return e->isCell || e->tagCode == tag_code::kCaption;
}
inline bool IsText(const Element* e) { return e->tagCode == tag_code::kText; }
// A custom element whose content made it leave the inline flow.
inline bool IsCustomBlock(const Element* e) {
  return e->tagCode == tag_code::kCustom && !e->isInline;
}
inline bool FloatsRight(const Element* e) {
  return e->IsFloat() && e->Style().floatValue.value == kFloatRight;
}
inline bool FloatsLeft(const Element* e) { return e->IsFloat() && !FloatsRight(e); }
// The element sets or takes over a horizontal or vertical alignment.
inline bool HasAlignment(const Element* e) {
  const StyleBlock& s = e->Style();
  return s.textAlignSet || s.textAlignInherited || s.verticalAlignSet || s.verticalAlignInherited;
}
inline bool HasHorizontalAlignment(const Element* e) {
  return e->Style().textAlignSet || e->Style().textAlignInherited;
}
// Whole or first piece of a split inline element (its start is here).
inline bool StartsHere(LONG wrapState) { return wrapState == 0 || wrapState == -1; }
// Whole or last piece (its end is here).
inline bool EndsHere(LONG wrapState) { return wrapState == 0 || wrapState == 1; }

}  // namespace flow
