// Which element lies under a point, and whether a point falls on the selection.
#include <vector>

#include "layout/flow/box_values.h"
#include "layout/flow/line_index.h"
#include "layout/paint/paint_extents.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"

namespace {

bool Contains(const RECT& r, LONG x, LONG y) {
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

bool InsideDiv(const Element* e) {
  for (const Element* a = e->parent; a; a = a->parent) {
    if (a->tagCode == tag_code::kDiv) return true;
  }
  return false;
}

// The box widened to the end of the content area when it is narrower.
RECT Extended(const Element* e) {
  RECT r = e->box;
  const LONG end = flow::Width(e->contentArea) - 1;
  if (r.right < end) r.right = end;
  return r;
}

// Whether the point (element coordinates) hits the element: its box, or for a heading, list
// or item without a width of its own the line to the end of its content area; a div the box
// misses is hit only within 4 pixels of its widened edge.
bool Hits(const Element* e, LONG x, LONG y) {
  if (Contains(e->box, x, y)) return true;
  const bool spans = e->isHeading || e->isList || e->tagCode == tag_code::kLi;
  if (spans && !e->Style().widthSet && !InsideDiv(e)) return Contains(Extended(e), x, y);
  if (e->tagCode != tag_code::kDiv) return false;
  RECT outer = Extended(e);
  RECT inner = outer;
  InflateRect(&inner, -4, -4);
  return Contains(outer, x, y) && !Contains(inner, x, y);
}

RECT DocumentRect(Element* e) {
  RECT r = e->box;
  e->ToAbsoluteRect(r);
  return r;
}

}  // namespace

Element* Element::ElementFromPoint(LONG x, LONG y) {
  if (this == root || !root) {
    for (Element* f : Extra().floatList) {
      RECT r = DocumentRect(f);
      if (!Contains(r, x, y)) continue;
      Element* inside = f->ElementFromPoint(x - r.left, y - r.top);
      return inside ? inside : f;
    }
  }
  if (!Hits(this, x, y)) return nullptr;
  // A child that is hit gives at least itself: the first one hit is followed down. Of many
  // children, only those that reach the point's row can be.
  Element* e = this;
  for (;;) {
    Element* hit = nullptr;
    Element* c = e->firstChild;
    Element* end = nullptr;
    if (flow::LineIndex* index = flow::LineIndexOf(*e)) {
      auto [first, last] = index->ChildrenReaching(y, y + 1);
      c = first;
      end = last ? last->nextSibling : nullptr;
    }
    POINT at{};
    for (; c && c != end && !hit; c = c->nextSibling) {
      at = flow::PlaceOf(*c);
      if (Hits(c, x - at.x, y - at.y)) hit = c;
    }
    if (!hit) return e;
    x -= at.x;
    y -= at.y;
    e = hit;
  }
}

BOOL Element::HitTestSelection(LONG x, LONG y) {
  // Only the subtrees whose rows reach the point are looked into, as a band's painting looks
  // only at the elements that reach the band: the cost follows the point's line, not the
  // document. The rows asked for take in the edges the tests below count as inside. A child's
  // rows are its parent's document row plus its place there.
  const LONG top = y - 1, bottom = y + 2;
  auto hits = [x, y](Element* e) -> bool {
    if (e->tagCode == tag_code::kText) return e->HitTestSelection(x, y);
    const bool unit = e->selectionUnit || (e->tagCode == tag_code::kTable && e->Extra().resizingState);
    if (!e->selected || !unit) return false;
    RECT r = e->tagCode == tag_code::kDiv ? Extended(e) : e->box;
    e->ToAbsoluteRect(r);
    return Contains(r, x, y);
  };
  POINT origin{0, 0};
  ToDocumentPoint(origin);
  if (!paint::Reaches(*this, origin.y, top, bottom)) return FALSE;
  if (hits(this)) return TRUE;
  // The children still to look at of one element whose rows reach the point.
  struct Frame {
    Element* next;
    Element* last;
    LONG originY;
  };
  std::vector<Frame> stack;
  auto enter = [&](Element* e, LONG originY) {
    paint::ChildRange range = paint::ChildrenReaching(*e, top - originY, bottom - originY);
    if (range.first) stack.push_back({range.first, range.last, originY});
  };
  enter(this, origin.y);
  while (!stack.empty()) {
    Frame& f = stack.back();
    Element* child = f.next;
    const LONG childY = f.originY + flow::PlaceOf(*child).y;
    if (child == f.last) stack.pop_back();
    else f.next = child->nextSibling;
    if (!paint::Reaches(*child, childY, top, bottom)) continue;
    if (hits(child)) return TRUE;
    enter(child, childY);
  }
  return FALSE;
}
