#pragma once
#include "layout/tree/element.h"

namespace flow {

// Joins or leaves the root's float list as the element's float style says.
void KeepOnFloatList(Element& e);
// The float's box in document coordinates, widened by its side margins and, unless it is
// inline, by its top and bottom margins.
RECT MarginRect(Element& f);

}  // namespace flow

// 1 when one of the four corners of either rectangle, each moved one pixel inward, lies inside
// the other, or when the two cross (one wider on both sides, the other taller on both sides).
int RectsOverlap(const RECT& a, const RECT& b);
