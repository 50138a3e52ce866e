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
// A table with the least the block layout needs: rows stacked, cells side by side at equal
// widths of the table's width.
void LayOutTable(Element& table, CDC* dc, BOOL positionOnly, const Frame& frame);

// While an update carries a change up from a child, the lines of its parent after it can only
// move (the child's lines may flow otherwise; a block after them settles what follows):
// LayOutLines then moves those lines as they stand instead of laying them out again. Set
// around one level of the update; the innermost one holds.
class RestackAfter {
 public:
  explicit RestackAfter(const Element* child);
  ~RestackAfter();
  RestackAfter(const RestackAfter&) = delete;
  RestackAfter& operator=(const RestackAfter&) = delete;
  // The child of the element being restacked, or null outside an update.
  static const Element* Child();

 private:
  const Element* previous_;
};

// The wrap state of a child as its parent places it: a piece being made counts as a middle
// piece; an inline element asks its pieces; anything else is whole.
LONG WrapStateOf(Element& child);

}  // namespace flow
