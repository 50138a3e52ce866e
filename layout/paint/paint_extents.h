#pragma once
#include "platform/gdi/geometry.h"
#include "platform/windows_types.h"

class Element;

// How far up and down each element and its subtree paint (paintTop, paintBottom, relative to the
// element's origin), so that painting one band of the back buffer visits only the elements that
// reach it. Layout keeps them: every element's layout ends in RenewPaintExtents. An element
// whose extent was never computed (never laid out) reaches every row.
//
// Invariant (for every element with an extent): its extent holds its own box with the room for
// its frames and markers, and the extent of each child moved by the child's position.
namespace paint {

// A parent with at least this many children gets an index of them for painting bands.
constexpr int kIndexedChildren = 32;

// Renews the element's extent from its box and its children's extents, after its layout. The
// children its layout placed or split without laying them out themselves (inline content and
// leaves; table parts for tables) are renewed first, in the same pass. An ancestor whose extent
// no longer holds the element's grows to hold it.
void RenewPaintExtents(Element& e);
// Every extent of the subtree computed afresh, children first.
void UpdatePaintExtents(Element& top);

bool HasExtent(const Element& e);
// The rows the element's own painting (background, frames, markers) covers around the box,
// relative to its origin: the start of its extent before its children are added.
void OwnRows(const Element& e, const RECT& box, LONG& top, LONG& bottom);
// Whether what the element paints at the origin y can reach rows [top, bottom).
bool Reaches(const Element& e, LONG originY, LONG top, LONG bottom);

// The children from first to last (inclusive, in list order) hold every child that may paint
// into rows [top, bottom) of the parent's coordinates; first is null when none can. A parent of
// many children looks them up in its index (made again first when its list changed).
struct ChildRange {
  Element* first = nullptr;
  Element* last = nullptr;
};
ChildRange ChildrenReaching(Element& parent, LONG top, LONG bottom);

}  // namespace paint
