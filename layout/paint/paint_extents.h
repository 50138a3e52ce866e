#pragma once
#include "platform/windows_types.h"

class Element;

namespace paint {

// A parent with at least this many children gets an index of them for painting bands.
constexpr int kIndexedChildren = 32;

// Renews paintTop and paintBottom of every element of the root's tree, and the child index of
// the parents with many children. One pass over the tree, children before their parent.
void UpdatePaintExtents(Element& root);

// Whether what the element paints at the origin y can reach rows [top, bottom).
bool Reaches(const Element& e, LONG originY, LONG top, LONG bottom);

// The children from first to last (inclusive, in list order) hold every child that may paint
// into rows [top, bottom) of the parent's coordinates; first is null when none can. Without a
// current index the range is the whole list.
struct ChildRange {
  Element* first = nullptr;
  Element* last = nullptr;
};
ChildRange ChildrenReaching(const Element& parent, LONG top, LONG bottom);

}  // namespace paint
