#pragma once
#include <vector>

#include "layout/tree/element.h"

namespace flow {

// The float's box in document coordinates, widened by its side margins and, unless it is
// inline, by its top and bottom margins.
RECT MarginRect(Element& f);
// The cell whose floats alone count inside it: the nearest td ancestor, else the nearest th.
Element* EnclosingCell(const Element& e);
// Element::CalcValidPosition without its guard; with nearestEnd, also the least height (in the
// placer's box) at which a float that moves the child aside ends.
void ShiftsAt(Element& placer, Element* child, LONG x, LONG y, POINT& leftShift,
              POINT& rightShift, std::vector<Element*>* passed, BOOL scope, LONG* nearestEnd);
// Where the first of the floats that narrow the child at (x, y) ends, in the placer's box: the
// height a line that does not fit beside them moves down to. y when no float narrows it.
LONG FloatsEndBelow(Element& placer, Element* child, LONG x, LONG y);

// The floats before an element's first content, as found once for the lines of one layout.
struct LeadingFloats {
  bool known = false;
  std::vector<Element*> floats;
};
// Element::AdjChildFloat; with `leading`, the floats it found the first time are settled again
// without looking for them.
int AdjChildFloat(Element& e, LeadingFloats* leading);

}  // namespace flow

// 1 when one of the four corners of either rectangle, each moved one pixel inward, lies inside
// the other, or when the two cross (one wider on both sides, the other taller on both sides).
int RectsOverlap(const RECT& a, const RECT& b);
