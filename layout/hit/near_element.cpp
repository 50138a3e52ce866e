// The element nearest a point in a direction: the up, down and click navigation of the caret.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "foundation/internal_error.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_helpers.h"

namespace {

enum Direction { kNearest = 0, kUp = 1, kDown = 2, kLeft = 3, kRight = 4 };

LONG Clamp(LONG v, LONG low, LONG high) { return std::max(low, std::min(v, high)); }

// The element's candidate point for the direction, or false when it lies on the wrong side.
bool CandidatePoint(const RECT& r, LONG x, LONG y, int direction, POINT& q) {
  switch (direction) {
    case kNearest: q = POINT{Clamp(x, r.left, r.right), Clamp(y, r.top, r.bottom)}; return true;
    case kUp:
      if (r.bottom > y) return false;
      q = POINT{Clamp(x, r.left, r.right), r.bottom};
      return true;
    case kDown:
      if (r.top < y) return false;
      q = POINT{Clamp(x, r.left, r.right), r.top};
      return true;
    case kLeft:
      if (r.right > x) return false;
      q = POINT{r.right, Clamp(y, r.top, r.bottom)};
      return true;
    case kRight:
      if (r.left < x) return false;
      q = POINT{r.left, Clamp(y, r.top, r.bottom)};
      return true;
    default: return false;
  }
}

// Whether the best point P stays against the candidate Q.
bool KeepsBest(const POINT& p, const POINT& q, LONG x, LONG y, int direction) {
  const LONG dy = std::labs(p.y - y), dx = std::labs(p.x - x);
  const LONG qy = std::labs(q.y - y), qx = std::labs(q.x - x);
  if (qy - dy > 1 || (qy - dy >= -1 && dx < qx)) return true;
  if (qy * qx != 0 || dy * dx != 0) return false;
  switch (direction) {
    case kNearest: return (p.x == q.x && dy < qy) || (p.x != q.x && p.y == q.y && dx < qx);
    case kUp: return q.y < p.y;
    case kDown: return q.y > p.y;
    case kLeft: return q.x < p.x;
    case kRight: return q.x > p.x;
    default: return true;
  }
}

Element* EnclosingCell(const Element* e) {
  for (Element* a = e ? e->parent : nullptr; a; a = a->parent) {
    if (a->isCell) return a;
  }
  return nullptr;
}

struct Search {
  LONG x, y;
  int direction;
  DWORD excludedId;
  BOOL caretOnly;
  Element* reference;
  POINT& best;
  Element*& bestElement;

  // The element judged once its children have been: it may replace the best so far.
  void Judge(Element* e) {
    if (caretOnly && !e->CanHoldCaret()) return;
    if (e->GetID() == excludedId) return;
    RECT r = e->box;
    POINT topLeft{r.left, r.top}, bottomRight{r.right, r.bottom};
    e->ToDocumentPoint(topLeft);
    e->ToDocumentPoint(bottomRight);
    POINT q;
    if (!CandidatePoint(RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}, x, y,
                        direction, q))
      return;
    // Up and down keep to the block order: never back past the reference, and an element in
    // a later (up: earlier) block than the best is taken at once.
    bool taken = false;
    if (direction == kUp) {
      if (reference && IsEarlierBlockBranch(reference, e)) return;
      if (bestElement && IsEarlierBlockBranch(e, bestElement)) return;
      taken = bestElement && IsEarlierBlockBranch(bestElement, e);
    } else if (direction == kDown) {
      if (reference && IsEarlierBlockBranch(e, reference)) return;
      if (bestElement && IsEarlierBlockBranch(bestElement, e)) return;
      taken = bestElement && IsEarlierBlockBranch(e, bestElement);
    }
    if (!taken && best.x >= 0 && KeepsBest(best, q, x, y, direction)) return;
    best = q;
    bestElement = e;
  }

  // The subtree in document order, each element after its children.
  void Walk(Element* top) {
    struct Frame {
      Element* element;
      Element* next;
    };
    std::vector<Frame> stack{{top, top->firstChild}};
    while (!stack.empty()) {
      if (best.x == x && best.y == y) return;
      Frame& frame = stack.back();
      if (Element* child = frame.next) {
        frame.next = child->nextSibling;
        stack.push_back({child, child->firstChild});  // `frame` is not used after it
        continue;
      }
      Element* done = frame.element;
      stack.pop_back();
      Judge(done);
    }
  }
};

}  // namespace

void Element::FindNearElement(LONG x, LONG y, int direction, POINT& best, Element*& bestElement,
                              DWORD excludedId, BOOL caretOnly, Element* reference) {
  if (best.x == x && best.y == y) return;
  Guarded(
      "Element::FindNearElement",
      [&] {
        Search search{x, y, direction, excludedId, caretOnly, reference, best, bestElement};
        search.Walk(this);
        if (this != root && root) return;
        if (!bestElement) return;
        // A click into another cell than the one found: the search again, inside that cell.
        Element* under = ElementFromPoint(x, y);
        Element* cell = under && under->isCell ? under : EnclosingCell(under);
        if (!cell || cell == EnclosingCell(bestElement) || cell == bestElement) return;
        POINT inCell{-1, -1};
        Element* found = nullptr;
        Search again{x, y, direction, excludedId, caretOnly, reference, inCell, found};
        again.Walk(cell);
        if (found) {
          best = inCell;
          bestElement = found;
        }
      },
      ReportException);
}
