// How far up and down each element paints, renewed as layout places the elements, so that
// painting one band of the back buffer visits only the elements that reach it and never walks
// the whole document.
#include "layout/paint/paint_extents.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "layout/flow/line_index.h"
#include "layout/tree/element.h"
#include "layout/tree/element_drawing.h"
#include "layout/tree/tree_walk.h"

namespace paint {
namespace {

// Room for what is drawn just outside the box: one-pixel frames, a selected div's extra rows.
constexpr LONG kSlack = 2;
// A block's markers sit above and below the box, moved by two pixels.
constexpr LONG kMarkerSlack = 4;
// The root grows by this much below its content once its layout is done.
constexpr LONG kRootBottomRoom = 10;

void OwnExtent(Element& e) {
  LONG top, bottom;
  OwnRows(e, e.box, top, bottom);
  LONG childrenTop, childrenBottom;
  if (flow::LineIndex* index = flow::LineIndexOf(e)) {
    // Of many children, their index keeps how far they reach.
    if (index->Extent(childrenTop, childrenBottom)) {
      top = std::min(top, childrenTop);
      bottom = std::max(bottom, childrenBottom);
    }
  } else {
    for (Element* c = e.firstChild; c; c = c->nextSibling) {
      top = std::min(top, c->position.y + c->paintTop);
      bottom = std::max(bottom, c->position.y + c->paintBottom);
    }
  }
  e.paintTop = top;
  e.paintBottom = bottom;
}

void IndexChildren(Element& e) {
  if (e.childCount < kIndexedChildren || flow::LineIndexOf(e)) {
    if (e.drawing) e.drawing->childIndex.clear();
    return;
  }
  if (!e.drawing) e.drawing = std::make_unique<ElementDrawing>();
  auto& index = e.drawing->childIndex;
  index.clear();
  index.reserve(static_cast<size_t>(e.childCount));
  LONG furthest = 0;
  for (Element* c = e.firstChild; c; c = c->nextSibling) {
    LONG bottom = c->position.y + c->paintBottom;
    furthest = index.empty() ? bottom : std::max(furthest, bottom);
    index.push_back({c, furthest, 0});
  }
  LONG nearest = 0;
  for (size_t i = index.size(); i-- > 0;) {
    LONG top = index[i].child->position.y + index[i].child->paintTop;
    nearest = i + 1 == index.size() ? top : std::min(nearest, top);
    index[i].minTopFromHere = nearest;
  }
}

void Renew(Element& e) {
  OwnExtent(e);
  IndexChildren(e);
}

// Children a layout places without renewing them: leaves and elements never renewed always;
// with deep, also the inline content a block splits over its lines and the table parts a table
// moves and stretches after their own layout.
bool RenewedWithParent(const Element& c, bool deep) {
  if (!c.firstChild || !HasExtent(c)) return true;
  return deep && (c.isInline || c.isTablePart);
}

bool IndexIsCurrent(const Element& parent) {
  if (!parent.drawing) return false;
  const auto& index = parent.drawing->childIndex;
  return !index.empty() && static_cast<LONG>(index.size()) == parent.childCount &&
         index.front().child == parent.firstChild && index.back().child == parent.lastChild;
}

// The element's extent renewed after its descendants renewed with it, post-order; the stack is
// kept between calls, since every layout ends here.
void RenewSubtree(Element& top, bool deep) {
  thread_local std::vector<std::pair<Element*, Element*>> stack;
  const size_t base = stack.size();
  stack.emplace_back(&top, top.firstChild);
  while (stack.size() > base) {
    auto& [element, next] = stack.back();
    while (next && !RenewedWithParent(*next, deep)) next = next->nextSibling;
    if (next) {
      Element* child = next;
      next = child->nextSibling;
      stack.emplace_back(child, child->firstChild);
      continue;
    }
    Renew(*element);
    stack.pop_back();
  }
}

// The ancestors grow to hold the element's extent; the first one that holds it already ends
// the climb. One that never had an extent is being laid out itself.
void GrowAncestors(Element& e) {
  for (Element* c = &e; Element* a = c->parent; c = a) {
    if (!HasExtent(*a)) return;
    if (flow::LineIndex* index = flow::LineIndexOf(*a)) index->ChildExtentGrew(*c);
    const LONG y = flow::PlaceOf(*c).y;
    LONG top = y + c->paintTop, bottom = y + c->paintBottom;
    if (top >= a->paintTop && bottom <= a->paintBottom) return;
    a->paintTop = std::min(a->paintTop, top);
    a->paintBottom = std::max(a->paintBottom, bottom);
    // Made again when next painted.
    if (a->drawing) a->drawing->childIndex.clear();
  }
}

}  // namespace

bool HasExtent(const Element& e) { return e.paintBottom > e.paintTop; }

void OwnRows(const Element& e, const RECT& box, LONG& top, LONG& bottom) {
  // The box is raised to the specified size after the layout that renews the extent.
  LONG boxBottom = std::max<LONG>(box.bottom + (&e == e.root ? kRootBottomRoom : 0),
                                  e.specifiedBox.bottom);
  top = std::min<LONG>(0, box.top) - kSlack;
  bottom = std::max<LONG>(boxBottom, box.top) + kSlack;
  if (!e.Extra().markerLabel.IsEmpty()) {
    LONG marker = std::max(e.Extra().markerRects[0].bottom - e.Extra().markerRects[0].top,
                           e.Extra().markerRects[1].bottom - e.Extra().markerRects[1].top) + kMarkerSlack;
    top -= marker;
    bottom += marker;
  }
}

void RenewPaintExtents(Element& e) {
  const bool deep = !e.isInline;
  if (flow::LineIndex* index = flow::LineIndexOf(e)) {
    // Of many children, only those the layout placed; their entries are then read again.
    for (const flow::LineIndex::Range& run : index->TakeLaidOut()) {
      Element* first = run.first;
      Element* last = run.last;
      if (!run.Holds(e)) {
        first = e.firstChild;
        last = e.lastChild;
      }
      for (Element* c = first; c; c = c == last ? nullptr : c->nextSibling) {
        if (RenewedWithParent(*c, deep)) RenewSubtree(*c, deep);
      }
      index->Refresh(first, last);
    }
    Renew(e);
  } else {
    RenewSubtree(e, deep);
  }
  GrowAncestors(e);
}

void UpdatePaintExtents(Element& top) {
  auto renew = [](Element* e) {
    if (flow::LineIndex* index = flow::LineIndexOf(*e)) index->Refresh(e->firstChild, e->lastChild);
    Renew(*e);
  };
  WalkSubtree(&top, [](Element*) {}, renew);
  renew(&top);
}

bool Reaches(const Element& e, LONG originY, LONG top, LONG bottom) {
  if (!HasExtent(e)) return true;
  return originY + e.paintTop < bottom && originY + e.paintBottom > top;
}

ChildRange ChildrenReaching(Element& parent, LONG top, LONG bottom) {
  if (flow::LineIndex* index = flow::LineIndexOf(parent)) {
    auto [first, last] = index->ChildrenReaching(top, bottom);
    return {first, last};
  }
  ChildRange whole{parent.firstChild, parent.lastChild};
  if (parent.childCount < kIndexedChildren || !HasExtent(parent)) return whole;
  if (!IndexIsCurrent(parent)) {
    for (Element* c = parent.firstChild; c; c = c->nextSibling)
      if (!HasExtent(*c)) return whole;
    IndexChildren(parent);
  }
  const auto& index = parent.drawing->childIndex;
  auto first = std::partition_point(index.begin(), index.end(), [&](const ElementDrawing::ChildSpan& s) {
    return s.maxBottomSoFar <= top;
  });
  auto end = std::partition_point(first, index.end(), [&](const ElementDrawing::ChildSpan& s) {
    return s.minTopFromHere < bottom;
  });
  if (first == end) return {};
  Element* a = first->child;
  Element* b = (end - 1)->child;
  // An index made before a child was replaced is not trusted.
  if (!parent.IsLiveElement(a) || !parent.IsLiveElement(b) || a->parent != &parent ||
      b->parent != &parent)
    return whole;
  return {a, b};
}

}  // namespace paint
