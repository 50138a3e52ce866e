// Floats: the root's list of floating elements, the room the lines and blocks make for them,
// and the containers that grow to hold them.
#include "layout/flow/floats.h"

#include <algorithm>
#include <vector>

#include "foundation/internal_error.h"
#include "layout/flow/box_values.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"

namespace {

// Below a float that a child clears, and beside a float, the child keeps this much room.
constexpr LONG kClearGap = 19;
constexpr LONG kFloatGap = 6;
constexpr LONG kInnerFloatExtra = 4;
// A right float inside a blockquote narrows the line by the quote's indent as well.
constexpr LONG kBlockquoteIndent = 40;
constexpr int kClearLeft = 0x10;
constexpr int kClearRight = 0x40;

bool IsInside(const Element* e, const Element* ancestor) {
  return ancestor && e->IsDescendantOf(ancestor);
}

int ClearBits(const Element* e) { return e->Style().clear.set ? e->Style().clear.value : 0; }

Element* NearestWithClear(Element* e, int bit) {
  for (; e; e = e->parent) {
    if (ClearBits(e) & bit) return e;
  }
  return nullptr;
}

Element* NearestOfKind(Element* e, LONG code) {
  for (Element* a = e->parent; a; a = a->parent) {
    if (a->tagCode == code) return a;
  }
  return nullptr;
}

LONG BlockquotesAround(const Element* f) {
  LONG n = 0;
  for (const Element* a = f; a; a = a->parent) n += a->tagCode == tag_code::kBlockquote;
  return n;
}

// How far a right float pushes what stands beside it.
LONG RightFloatPush(const Element& f, LONG shift, LONG k) {
  LONG pushed = f.rightFloatOffset > 0 ? f.rightFloatOffset + flow::Width(f.box) + k + kFloatGap
                                       : shift + flow::Width(f.box) + k + kFloatGap;
  return pushed + f.margins.left + f.margins.right;
}

RECT DocumentRect(Element& e) {
  RECT r = e.box;
  e.ToAbsoluteRect(r);
  return r;
}

int Depth(const Element* e, const Element* top) {
  int d = 0;
  for (; e && e != top; e = e->parent) ++d;
  return d;
}

}  // namespace

namespace flow {

void KeepOnFloatList(Element& e) {
  Element* root = e.root;
  if (!root) return;
  auto& list = root->MutableExtra().floatList;
  if (e.IsFloat()) {
    if (!e.inFloatList) {
      list.push_back(&e);
      e.inFloatList = TRUE;
    }
  } else if (e.inFloatList) {
    list.erase(std::remove(list.begin(), list.end(), &e), list.end());
    e.inFloatList = FALSE;
  }
}

RECT MarginRect(Element& f) {
  RECT m = DocumentRect(f);
  m.left -= f.margins.left;
  m.right += f.margins.right;
  if (!f.isInline) {
    m.top -= f.margins.top;
    m.bottom += f.margins.bottom;
  }
  return m;
}

}  // namespace flow

int RectsOverlap(const RECT& a, const RECT& b) {
  auto cornerInside = [](const RECT& r, const RECT& other) {
    const POINT corners[4] = {{r.left + 1, r.top + 1},
                              {r.right - 1, r.top + 1},
                              {r.left + 1, r.bottom - 1},
                              {r.right - 1, r.bottom - 1}};
    for (const POINT& p : corners) {
      if (PtInRect(&other, p)) return true;
    }
    return false;
  };
  auto crosses = [](const RECT& wide, const RECT& tall) {
    return wide.left < tall.left && wide.right > tall.right && tall.top < wide.top &&
           tall.bottom > wide.bottom;
  };
  return cornerInside(a, b) || cornerInside(b, a) || crosses(a, b) || crosses(b, a) ? 1 : 0;
}

Element* Element::GetFlowContainer() const {
  for (Element* a = parent; a; a = a->parent) {
    if (a->IsFloat()) return a;
  }
  return nullptr;
}

int Element::IsBeyondElement(const Element* a, const Element* b) const {
  return Guarded(
      "Element::IsBeyondElement", 0,
      [&] {
        bool hasA = a && (a == this || a->IsDescendantOf(this));
        bool hasB = b && (b == this || b->IsDescendantOf(this));
        if (!hasA && !hasB) return 0;
        if (!hasB || a == b) return 1;
        if (!hasA) return -1;
        // Lift the deeper one to the other's depth; an ancestor comes before its subtree.
        int da = Depth(a, this), db = Depth(b, this);
        const Element *x = a, *y = b;
        for (; da > db; --da) x = x->parent;
        for (; db > da; --db) y = y->parent;
        if (x == y) return x == a ? 1 : -1;
        while (x->parent != y->parent) {
          x = x->parent;
          y = y->parent;
        }
        return x->CountSiblingsBefore().all < y->CountSiblingsBefore().all ? 1 : -1;
      },
      ReportException);
}

bool Element::IsFirstValidAreaElement(const Element*) const { return firstChild != nullptr; }

void Element::CalcValidPosition(Element* child, LONG x, LONG y, POINT& leftShift,
                                POINT& rightShift, std::vector<Element*>* passed, BOOL scope) {
  leftShift = POINT{};
  rightShift = POINT{};
  Guarded(
      "Element::CalcValidPosition",
      [&] {
        if (!child || !(isBlock || child->IsFloat()) || !root || root->Extra().floatList.empty()) return;
        if (child->isTablePart && child->tagCode != tag_code::kTable) return;
        Element* block = child->GetParentBlock();
        POINT start{x, y};
        ToDocumentPoint(start);
        POINT at = start;
        const LONG width = flow::Width(child->box), height = flow::Height(child->box);
        RECT r{at.x, at.y, at.x + width, at.y + height};
        Element* cell = NearestOfKind(child, tag_code::kTd);
        if (!cell) cell = NearestOfKind(child, tag_code::kTh);
        Element* clearsLeft = NearestWithClear(child, kClearLeft);
        Element* clearsRight = NearestWithClear(child, kClearRight);
        Element* flowContainer = child->GetFlowContainer();
        const int clears = ClearBits(child);
        // A copy: measuring a float's document place never changes the list, but a report
        // must not leave the walk on a moved vector.
        const std::vector<Element*> floats = root->Extra().floatList;
        for (Element* f : floats) {
          if (f == child || child->IsDescendantOf(f)) continue;
          if (scope && !IsInside(f, block)) continue;
          if (f->GetFlowContainer() != flowContainer) continue;
          const bool inChild = f->IsDescendantOf(child);
          if (cell && !IsInside(f, cell)) continue;
          if (inChild && !(child->isInline && isBlock)) continue;
          RECT m = flow::MarginRect(*f);
          const bool overlaps = PtInRect(&m, at) || RectsOverlap(m, r);
          const bool right = flow::FloatsRight(f);
          const bool bandBeside =
              right && ((r.top >= m.top && r.top <= m.bottom) ||
                        (r.bottom >= m.top && r.bottom <= m.bottom));
          if (!overlaps && !bandBeside) continue;
          // The document order last: it climbs the two elements' ancestors. On the root,
          // IsBeyondElement(f, child) answers -1 when the child (its second argument) comes
          // first.
          if (!inChild || !(child->isInline && isBlock && child->firstChild)) {
            if (root->IsBeyondElement(f, child) == -1) continue;
          }
          if (overlaps) {
            floatOverlap = TRUE;
            if (((clears & kClearLeft) && !right) || ((clears & kClearRight) && right)) {
              leftShift = POINT{0, m.bottom - at.y + kClearGap};
            } else if (clearsLeft && !right && !IsInside(f, clearsLeft)) {
              leftShift.x = 0;
            } else if (clearsRight && right && !IsInside(f, clearsRight)) {
              rightShift.x = 0;
            } else if (!right) {
              if (inChild) {
                leftShift.x += flow::Width(f->box) + kFloatGap +
                               (rightShift.x > 0 ? kInnerFloatExtra : 0);
              } else {
                leftShift.x += m.right - at.x + kFloatGap;
              }
            } else {
              LONG k = inChild ? 0 : kBlockquoteIndent * BlockquotesAround(f);
              rightShift.x = RightFloatPush(*f, rightShift.x, k);
              if (passed) passed->push_back(f);
            }
          } else {
            if (passed) passed->push_back(f);
            LONG k = f->IsDescendantOf(this) ? 0 : kBlockquoteIndent * BlockquotesAround(f);
            rightShift.x = RightFloatPush(*f, rightShift.x, k);
          }
          at = POINT{start.x + leftShift.x, start.y + leftShift.y};
          r = RECT{at.x, at.y, at.x + width, at.y + height};
        }
      },
      ReportException);
}

void Element::GetFloatWidthsInRect(const RECT& rect, LONG& left, LONG& right) {
  left = right = 0;
  Guarded(
      "Element::CalcValidPosition",
      [&] {
        if (!root) return;
        for (Element* f : root->Extra().floatList) {
          RECT m = flow::MarginRect(*f);
          if (!RectsOverlap(m, rect)) continue;
          (flow::FloatsRight(f) ? right : left) += flow::Width(m);
        }
      },
      ReportException);
}

void Element::GrowToContainFloats() {
  Guarded(
      "Element::CalcValidPosition",
      [&] {
        if (!root || root->Extra().floatList.empty()) return;
        RECT d = DocumentRect(*this);
        for (Element* f : root->Extra().floatList) {
          if (!f->IsDescendantOf(this)) continue;
          RECT g = DocumentRect(*f);
          if (g.right > d.right) {
            box.right += g.right - d.right;
            d.right = g.right;
          }
          if (g.bottom > d.bottom) {
            box.bottom += g.bottom - d.bottom;
            d.bottom = g.bottom;
          }
        }
      },
      ReportException);
}

void Element::GetMaxAreaWithFloat(RECT& area) {
  Guarded(
      "Element::GetMaxAreaWithFloat",
      [&] {
        if (!root) return;
        Element* cell = NearestOfKind(this, tag_code::kTd);
        if (!cell) cell = NearestOfKind(this, tag_code::kTh);
        if (!cell && isCell) cell = this;
        POINT origin;
        ToDocumentPoint(origin);
        for (Element* f : root->Extra().floatList) {
          if (cell && !f->IsDescendantOf(cell)) continue;
          RECT g = DocumentRect(*f);
          OffsetRect(&g, -origin.x, -origin.y);
          area.top = std::min(area.top, g.top);
          area.bottom = std::max(area.bottom, g.bottom);
          area.left = std::min(area.left, g.left);
          area.right = std::max(area.right, g.right);
        }
      },
      ReportException);
}

int Element::AdjChildFloat(int) {
  return Guarded(
      "Element::AdjChildFloat", 0,
      [&] {
        if (!root || root->Extra().floatList.empty()) return 0;
        const LONG top = isCell ? 0 : flow::Borders(*this).top;
        // In document order up to the first content: the floats before it go to the top.
        for (Element* e = NextInSubtree(this, this); e; e = NextInSubtree(e, this)) {
          if (e->tagCode == tag_code::kDiv) continue;  // searched into, never content itself
          bool content = (!e->isInline && !e->IsFloat() && !e->IsEmptyTextRun()) ||
                         (e->isInline && !e->firstChild);
          if (content) break;
          if (e->IsFloat()) e->position.y = top;
        }
        return 1;
      },
      ReportException);
}
