#pragma once
#include "platform/gdi/geometry.h"
#include "platform/windows_types.h"

class Element;

namespace paint {
// The start and end markers of the show-tags view relative to the element's origin, from the
// sizes measured for them.
void MarkerPlaces(Element& e, RECT& start, RECT& end);
}  // namespace paint
