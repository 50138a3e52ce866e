#pragma once
#include "layout/tree/element.h"

class CDC;

// The steps of Element::CalcLayout, one file each; shared by the element's layout only.
namespace flow {

// Borders and paddings as layout applies them: a table cell's borders count in the widths
// but do not move its content (the table places it).
struct Frame {
  RECT borders;   // widths
  RECT offsets;   // what moves the content: the borders, or nothing in a cell
  RECT paddings;
};

// Resolves the frame and the width and height given in percent or em.
Frame ResolveFrame(Element& e);
// The children as one inline run (inline elements).
void LayOutInline(Element& e, CDC* dc, BOOL positionOnly, const Frame& frame);
// The children as a stack of line boxes (every other element).
void LayOutLines(Element& e, CDC* dc, BOOL positionOnly, const Frame& frame);

// While an update carries a change up from children first..last of an element, its lines
// before them stand and those after them can only move (the children's lines may flow otherwise;
// a block after them settles what follows): LayOutLines then lays out only the lines from the
// change until one settles, and moves the rest as they stand. Set around one level of the
// update; the innermost one holds.
class RestackAfter {
 public:
  RestackAfter(const Element* first, const Element* last);
  ~RestackAfter();
  RestackAfter(const RestackAfter&) = delete;
  RestackAfter& operator=(const RestackAfter&) = delete;
  // The children of the element being restacked, or nulls outside an update.
  static const Element* First();
  static const Element* Last();

 private:
  const Element* previousFirst_;
  const Element* previousLast_;
};

// The wrap state of a child as its parent places it: a piece being made counts as a middle
// piece; an inline element asks its pieces; anything else is whole.
LONG WrapStateOf(Element& child);
// The status Element::GetWrappedInlineBrothers answers (-1 first, 1 last, 2 middle piece, 0 not
// split), from the nearest piece on either side: what layout and painting ask many times over
// takes no walk of every piece. Pieces left over from an edit are dropped from their group by
// GetWrappedInlineBrothers itself.
LONG PieceStatus(Element& e);

// Lays a piece of a split inline element out where it stands, its children keeping the sizes
// they were laid out with: only their places and the piece's box are new. Without a context it
// takes the editing window's (none: nothing happens).
void PlacePiece(Element& piece, CDC* dc);

}  // namespace flow
