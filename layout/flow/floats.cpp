// Floats: the root's list of floating elements, the room the lines and blocks make for them,
// and the containers that grow to hold them.
#include "layout/flow/floats.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "foundation/internal_error.h"
#include "layout/flow/box_values.h"
#include "layout/flow/float_list.h"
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

}  // namespace

namespace flow {

Element* EnclosingCell(const Element& e) {
  Element* cell = e.FindAncestorByTag(tag_code::kTd);
  return cell ? cell : e.FindAncestorByTag(tag_code::kTh);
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

void ShiftsAt(Element& e, Element* child, LONG x, LONG y, POINT& leftShift, POINT& rightShift,
              std::vector<Element*>* passed, BOOL scope, LONG* nearestEnd) {
  leftShift = POINT{};
  rightShift = POINT{};
  Element* root = e.root;
  if (!child || !(e.isBlock || child->IsFloat()) || !root || root->Extra().floatList.empty()) return;
  if (child->isTablePart && child->tagCode != tag_code::kTable) return;
  Element* block = child->GetParentBlock();
  POINT start{x, y};
  e.ToDocumentPoint(start);
  POINT at = start;
  const LONG width = Width(child->box), height = Height(child->box);
  RECT r{at.x, at.y, at.x + width, at.y + height};
  Element* cell = EnclosingCell(*child);
  Element* clearsLeft = NearestWithClear(child, kClearLeft);
  Element* clearsRight = NearestWithClear(child, kClearRight);
  Element* flowContainer = child->GetFlowContainer();
  const int clears = ClearBits(child);
  // Only the floats that can still be in the way: the ones before the child in document order
  // (or inside it) that the lines above have not passed.
  thread_local std::vector<Element*> near;
  const bool ordered = FloatsNear(*root, *child, start.y, height, near);
  // Where a float in the way ends, for a line that must move below it.
  auto ends = [&](LONG bottom) {
    if (nearestEnd) *nearestEnd = std::min(*nearestEnd, bottom - (start.y - y));
  };
  for (Element* f : near) {
    if (f == child || child->IsDescendantOf(f)) continue;
    if (scope && !IsInside(f, block)) continue;
    if (f->GetFlowContainer() != flowContainer) continue;
    const bool inChild = f->IsDescendantOf(child);
    if (cell && !IsInside(f, cell)) continue;
    // A float inside the child moves it only when it is an inline child placed in a block.
    if (inChild && !(child->isInline && e.isBlock)) continue;
    RECT m = MarginRect(*f);
    const bool overlaps = PtInRect(&m, at) || RectsOverlap(m, r);
    const bool right = FloatsRight(f);
    const bool beside = !overlaps && right && ((r.top >= m.top && r.top <= m.bottom) ||
                                               (r.bottom >= m.top && r.bottom <= m.bottom));
    if (!overlaps && !beside) continue;
    // Floats that come after the child do not move it; last, since it climbs the tree.
    if (!ordered && !inChild && !Precedes(f, child)) continue;
    if (overlaps) {
      e.floatOverlap = TRUE;
      if (((clears & kClearLeft) && !right) || ((clears & kClearRight) && right)) {
        // Below the float, measured from the first place: a second cleared float replaces the
        // shift the first gave only when it reaches lower, and nothing clears upwards.
        leftShift = POINT{0, std::max(leftShift.y, m.bottom - start.y + kClearGap)};
      } else if (clearsLeft && !right && !IsInside(f, clearsLeft)) {
        leftShift.x = 0;
      } else if (clearsRight && right && !IsInside(f, clearsRight)) {
        rightShift.x = 0;
      } else if (!right) {
        if (inChild) {
          leftShift.x += Width(f->box) + kFloatGap + (rightShift.x > 0 ? kInnerFloatExtra : 0);
        } else {
          leftShift.x += m.right - at.x + kFloatGap;
        }
        ends(m.bottom);
      } else {
        LONG k = inChild ? 0 : kBlockquoteIndent * BlockquotesAround(f);
        rightShift.x = RightFloatPush(*f, rightShift.x, k);
        if (passed) passed->push_back(f);
        ends(m.bottom + 1);  // the band beside a right float takes in its bottom edge
      }
    } else {
      if (passed) passed->push_back(f);
      LONG k = f->IsDescendantOf(&e) ? 0 : kBlockquoteIndent * BlockquotesAround(f);
      rightShift.x = RightFloatPush(*f, rightShift.x, k);
      ends(m.bottom + 1);
    }
    at = POINT{start.x + leftShift.x, start.y + leftShift.y};
    r = RECT{at.x, at.y, at.x + width, at.y + height};
  }
}

LONG FloatsEndBelow(Element& placer, Element* child, LONG x, LONG y) {
  LONG end = std::numeric_limits<LONG>::max();
  POINT left, right;
  Guarded(
      "Element::CalcValidPosition",
      [&] { ShiftsAt(placer, child, x, y, left, right, nullptr, FALSE, &end); },
      Element::ReportException);
  return end == std::numeric_limits<LONG>::max() ? y : std::max(end, y);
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
        return flow::Precedes(a, b) ? 1 : -1;
      },
      ReportException);
}

bool Element::IsFirstValidAreaElement(const Element*) const { return firstChild != nullptr; }

void Element::CalcValidPosition(Element* child, LONG x, LONG y, POINT& leftShift,
                                POINT& rightShift, std::vector<Element*>* passed, BOOL scope) {
  Guarded(
      "Element::CalcValidPosition",
      [&] { flow::ShiftsAt(*this, child, x, y, leftShift, rightShift, passed, scope, nullptr); },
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
        thread_local std::vector<Element*> inside;
        flow::FloatsInside(*this, inside);
        for (Element* f : inside) {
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
        Element* cell = flow::EnclosingCell(*this);
        if (!cell && isCell) cell = this;
        POINT origin{};
        ToDocumentPoint(origin);
        std::vector<Element*> floats;
        if (cell) flow::FloatsInside(*cell, floats);
        else floats = root->Extra().floatList;
        for (Element* f : floats) {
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

int Element::AdjChildFloat(int) { return flow::AdjChildFloat(*this, nullptr); }

namespace flow {

int AdjChildFloat(Element& e, LeadingFloats* leading) {
  return Guarded(
      "Element::AdjChildFloat", 0,
      [&] {
        Element* root = e.root;
        if (!root || root->Extra().floatList.empty()) return 0;
        LeadingFloats found;
        if (!leading || !leading->known) {
          // In document order up to the first content: the floats before it go to the top.
          bool custom = false;
          for (Element* d = NextInSubtree(&e, &e); d; d = NextInSubtree(d, &e)) {
            if (d->tagCode == tag_code::kDiv) continue;  // searched into, never content itself
            custom = custom || d->tagCode == tag_code::kCustom;
            bool content = (!d->isInline && !d->IsFloat() && !d->IsEmptyTextRun()) ||
                           (d->isInline && !d->firstChild);
            if (content) break;
            if (d->IsFloat()) found.floats.push_back(d);
          }
          // A custom element leaves the inline flow when it is laid out: the first content may
          // change, so what stands before it is looked for again next time.
          found.known = !custom;
          if (leading) *leading = found;
        }
        const LONG top = e.isCell ? 0 : Borders(e).top;
        for (Element* f : leading ? leading->floats : found.floats) {
          // The lines that passed a float below its new place no longer know where it ends.
          if (top > f->position.y) ForgetPassedFloats(*root);
          f->position.y = top;
        }
        return 1;
      },
      Element::ReportException);
}

}  // namespace flow
