// The element nearest a point in a direction: the up, down and click navigation of the caret.
// The walk passes over the children of a block of many that cannot change the answer, so that
// a key costs what lies near the caret, not the document.
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "foundation/internal_error.h"
#include "layout/flow/line_index.h"
#include "layout/paint/paint_extents.h"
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

using flow::LineIndex;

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

  // The subtree in document order, each element after its children. Of the many children of
  // an indexed block only those that can change the result are walked (NextChild).
  void Walk(Element* top) {
    std::vector<Frame> stack;
    Enter(stack, top);
    while (!stack.empty()) {
      if (best.x == x && best.y == y) return;
      Frame& frame = stack.back();
      if (frame.walked) Walked(frame);
      if (Element* child = frame.next) {
        frame.walked = child;
        frame.bestBefore = bestElement;
        frame.next = NextChild(frame, child);
        Enter(stack, child);  // `frame` is not used after it
        continue;
      }
      Element* done = frame.element;
      stack.pop_back();
      Judge(done);
    }
  }

 private:
  struct Frame {
    Element* element;
    Element* next;
    LineIndex* index = nullptr;  // the element's index of its many children
    LONG originY = 0;            // the element's document y
    // Up and down from a reference inside: the children from the one holding it, backward
    // (up) or forward (down), until one of them, a block, gave a candidate.
    bool neighbourhood = false;
    Element* walked = nullptr;      // the child walked last
    Element* bestBefore = nullptr;  // the best element before it was walked
    POINT startBest{};
    Element* startElement = nullptr;
  };

  void Enter(std::vector<Frame>& stack, Element* e) {
    Frame f{e, e->firstChild};
    f.index = flow::LineIndexOf(*e);
    if (f.index) {
      POINT origin{0, 0};
      e->ToDocumentPoint(origin);
      f.originY = origin.y;
      Element* holding = reference && (direction == kUp || direction == kDown)
                             ? e->ChildHolding(reference)
                             : nullptr;
      // From no best before it, what the children give is what the one that holds the last
      // (up) or first (down) candidate gives: a block there wins over those before (after) it,
      // and a child before (after) the reference's block is never a candidate.
      if (holding && holding->isBlock && !bestElement) {
        f.neighbourhood = true;
        f.startBest = best;
        f.next = holding;
      }
      if (f.next && !Keeps(f, *f.next)) f.next = Seek(f, f.next, direction != kUp || !f.neighbourhood);
    }
    stack.push_back(f);
  }

  // After a child was walked.
  void Walked(Frame& frame) {
    Element* child = std::exchange(frame.walked, nullptr);
    if (!frame.neighbourhood || bestElement == frame.bestBefore) return;
    frame.neighbourhood = false;
    if (child->isBlock) {
      frame.next = nullptr;
      return;
    }
    // An inline child gave it: its candidates meet those of its inline neighbours, in order.
    best = frame.startBest;
    bestElement = frame.startElement;
    frame.next = frame.element->firstChild;
    if (frame.next && !Keeps(frame, *frame.next)) frame.next = Seek(frame, frame.next, true);
  }

  Element* NextChild(const Frame& frame, Element* child) {
    const bool backward = frame.neighbourhood && direction == kUp;
    Element* next = backward ? child->prevSibling : child->nextSibling;
    if (!frame.index || !next || Keeps(frame, *next)) return next;
    return Seek(frame, next, !backward);
  }

  Element* Seek(const Frame& frame, Element* from, bool forward) {
    return frame.index->Seek(from, forward, [&](LONG top, LONG bottom) {
      return MayHold(frame.originY + top, frame.originY + bottom);
    });
  }

  bool Keeps(const Frame& frame, const Element& child) {
    if (!paint::HasExtent(child)) return true;
    const LONG at = frame.originY + flow::PlaceOf(child).y;
    return MayHold(at + child.paintTop, at + child.paintBottom);
  }

  // Whether a subtree painted over document rows [top, bottom) may hold a candidate that
  // changes the best: up takes what ends at or above the point, down what starts at or below
  // it, the others what lies no further from its row than the best does (a row more, for the
  // rounding of KeepsBest).
  bool MayHold(LONG top, LONG bottom) const {
    if (direction == kUp) return top <= y;
    if (direction == kDown) return bottom >= y;
    if (best.x < 0) return true;
    const LONG distance = y < top ? top - y : (y >= bottom ? y - bottom + 1 : 0);
    return distance <= std::labs(best.y - y) + 1;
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
