// How far up and down each element paints, so that painting one band of the back buffer visits
// only the elements that reach it.
#include "layout/paint/paint_extents.h"

#include <algorithm>

#include "layout/tree/element.h"
#include "layout/tree/element_drawing.h"
#include "layout/tree/tree_walk.h"

namespace paint {
namespace {

// Room for what is drawn just outside the box: one-pixel frames, a selected div's extra rows.
constexpr LONG kSlack = 2;
// A block's markers sit above and below the box, moved by two pixels.
constexpr LONG kMarkerSlack = 4;

void OwnExtent(Element& e) {
  LONG top = std::min<LONG>(0, e.box.top) - kSlack;
  LONG bottom = std::max<LONG>(e.box.bottom, e.box.top) + kSlack;
  if (!e.Extra().markerLabel.IsEmpty()) {
    LONG marker = std::max(e.Extra().markerRects[0].bottom - e.Extra().markerRects[0].top,
                           e.Extra().markerRects[1].bottom - e.Extra().markerRects[1].top) + kMarkerSlack;
    top -= marker;
    bottom += marker;
  }
  for (Element* c = e.firstChild; c; c = c->nextSibling) {
    top = std::min(top, c->position.y + c->paintTop);
    bottom = std::max(bottom, c->position.y + c->paintBottom);
  }
  e.paintTop = top;
  e.paintBottom = bottom;
}

void IndexChildren(Element& e) {
  if (e.childCount < kIndexedChildren) {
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

}  // namespace

void UpdatePaintExtents(Element& root) {
  WalkSubtree(&root, [](Element*) {}, [](Element* e) { Renew(*e); });
  Renew(root);
}

bool Reaches(const Element& e, LONG originY, LONG top, LONG bottom) {
  return originY + e.paintTop < bottom && originY + e.paintBottom > top;
}

ChildRange ChildrenReaching(const Element& parent, LONG top, LONG bottom) {
  ChildRange whole{parent.firstChild, parent.lastChild};
  if (!parent.drawing) return whole;
  const auto& index = parent.drawing->childIndex;
  // An index made before the list changed is not used.
  if (index.empty() || static_cast<LONG>(index.size()) != parent.childCount ||
      index.front().child != parent.firstChild || index.back().child != parent.lastChild)
    return whole;
  auto first = std::partition_point(index.begin(), index.end(), [&](const ElementDrawing::ChildSpan& s) {
    return s.maxBottomSoFar <= top;
  });
  auto end = std::partition_point(first, index.end(), [&](const ElementDrawing::ChildSpan& s) {
    return s.minTopFromHere < bottom;
  });
  if (first == end) return {};
  Element* a = first->child;
  Element* b = (end - 1)->child;
  if (!parent.IsLiveElement(a) || !parent.IsLiveElement(b) || a->parent != &parent ||
      b->parent != &parent)
    return whole;
  return {a, b};
}

}  // namespace paint
