// The float list in document order and the bands of lines that pass its floats.
#include "layout/flow/float_list.h"

#include <algorithm>

#include "layout/flow/floats.h"
#include "layout/flow/layout_guard.h"

namespace flow {
namespace {

// The bands of the blocks whose lines are being built, innermost last. Layout runs on one
// thread and the bands live on its stack.
thread_local std::vector<FloatBand*> bands;
// The root whose float list a whole layout lays down again, or null.
thread_local Element* rebuilding = nullptr;

int Depth(const Element* e) {
  int d = 0;
  for (; e->parent; e = e->parent) ++d;
  return d;
}

bool InsideOrSelf(const Element* e, const Element* ancestor) {
  return e == ancestor || e->IsDescendantOf(ancestor);
}

// The child of `block` that holds e (e itself when it is one).
const Element* ChildOf(const Element& block, const Element& e) {
  const Element* c = &e;
  while (c->parent && c->parent != &block) c = c->parent;
  return c->parent ? c : nullptr;
}

LONG DocumentTop(Element& e) {
  POINT origin{};
  e.ToDocumentPoint(origin);
  return origin.y;
}

}  // namespace

bool Precedes(const Element* a, const Element* b) {
  if (!a || !b || a == b) return false;
  int da = Depth(a), db = Depth(b);
  const Element *x = a, *y = b;
  for (; da > db; --da) x = x->parent;
  for (; db > da; --db) y = y->parent;
  if (x == y) return x == a;  // one holds the other: the ancestor comes first
  while (x->parent != y->parent) {
    x = x->parent;
    y = y->parent;
  }
  // Siblings: walk both ways from x at once, so the cost is their distance.
  for (const Element *after = x, *before = x; after || before;) {
    if (after && (after = after->nextSibling) == y) return true;
    if (before && (before = before->prevSibling) == y) return false;
  }
  return false;
}

void KeepOnFloatList(Element& e) {
  Element* root = e.root;
  if (!root) return;
  auto& list = root->MutableExtra().floatList;
  if (e.IsFloat()) {
    if (e.inFloatList) return;
    // Layout reaches the floats in document order: the end is nearly always the place.
    if (list.empty() || Precedes(list.back(), &e)) {
      list.push_back(&e);
    } else {
      auto at = std::partition_point(list.begin(), list.end(),
                                     [&](const Element* f) { return Precedes(f, &e); });
      list.insert(at, &e);
    }
    e.inFloatList = TRUE;
  } else if (e.inFloatList) {
    list.erase(std::remove(list.begin(), list.end(), &e), list.end());
    e.inFloatList = FALSE;
  }
}

FloatListRebuild::FloatListRebuild(Element& e) {
  if (e.root != &e || rebuilding) return;
  root_ = rebuilding = &e;
  ForgetPassedFloats(e);
  if (!e.HasExtra()) return;
  auto& list = e.MutableExtra().floatList;
  for (Element* f : list) f->inFloatList = false;
  list.clear();
}

FloatListRebuild::~FloatListRebuild() {
  if (root_) rebuilding = nullptr;
}

FloatBand::FloatBand(Element& block, BOOL positionOnly)
    : block_(&block), root_(block.root), positionOnly_(positionOnly != FALSE) {
  if (!root_) return;
  FloatBand* outer = nullptr;
  for (auto it = bands.rbegin(); it != bands.rend() && !outer; ++it) {
    if ((*it)->root_ == root_) outer = *it;
  }
  if (outer && !(outer->open_ && outer->InStep() && block.IsDescendantOf(outer->block_)))
    outer = nullptr;
  const auto& list = root_->Extra().floatList;
  if (&block == root_) {
    next_ = 0;
  } else if (block.IsFloat() || block.isCell) {
    // Its children see only the floats inside it; in a whole layout they join from now on.
    scope_ = &block;
    startKnown_ = rebuilding == root_ &&
                  (list.empty() || list.back() == &block || Precedes(list.back(), &block));
    next_ = startKnown_ ? list.size() : outer ? outer->next_ : 0;
    start_ = next_;
  } else if (outer) {
    scope_ = outer->scope_;
    next_ = outer->next_;
    pending_ = outer->pending_;
    firstAfter_ = outer->firstAfter_;
    passedAny_ = outer->passedAny_;
    if (passedAny_)
      passedBottom_ = outer->passedBottom_ - (DocumentTop(block) - DocumentTop(*outer->block_));
  } else {
    return;  // laid out alone (a level of an update): the walk takes the whole list
  }
  lastPassed_ = next_ ? list[next_ - 1] : nullptr;
  floor_ = LastLineMark();
  active_ = open_ = true;
  bands.push_back(this);
}

FloatBand::~FloatBand() {
  auto it = std::find(bands.begin(), bands.end(), this);
  if (it != bands.end()) bands.erase(it);
}

bool FloatBand::InStep() const {
  const auto& list = root_->Extra().floatList;
  return active_ && next_ <= list.size() && (next_ == 0 || list[next_ - 1] == lastPassed_) &&
         LastLineMark() >= floor_;  // the marks did not go round
}

bool FloatBand::Placed(const Element& child) const {
  return child.lineMark > floor_ && child.lineMark <= LastLineMark();
}

bool FloatBand::BeforeBlock(Element& f) {
  if (&f == firstAfter_) return false;
  if (Precedes(&f, block_)) return true;
  firstAfter_ = &f;
  return false;
}

void FloatBand::LineDone(LONG nextTop) {
  if (!open_ || !InStep()) {
    active_ = false;
    return;
  }
  const LONG top = DocumentTop(*block_);
  auto passes = [&](Element& f) {
    // A flat or upside-down margin rectangle still meets what starts one pixel below its top.
    const RECT m = MarginRect(f);
    LONG bottom = std::max(m.bottom, m.top + 1) - top;
    if (bottom >= nextTop) return false;
    passedBottom_ = passedAny_ ? std::max(passedBottom_, bottom) : bottom;
    passedAny_ = true;
    return true;
  };
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                [&](Element* f) { return passes(*f); }),
                 pending_.end());
  const auto& list = root_->Extra().floatList;
  for (; next_ < list.size(); ++next_) {
    Element* f = list[next_];
    if (!scope_ || f->IsDescendantOf(scope_)) {
      // Past the floats of the finished lines and those before the block; not further.
      if (f->IsDescendantOf(block_) ? !Placed(*ChildOf(*block_, *f)) : !BeforeBlock(*f)) break;
      if (!passes(*f)) pending_.push_back(f);
    }
    lastPassed_ = f;
  }
}

struct BandAccess {
  // The innermost band whose passed floats cannot reach the child at document height y.
  static FloatBand* For(Element& root, Element& child, LONG y) {
    Element* cell = nullptr;
    bool cellKnown = false;
    for (auto it = bands.rbegin(); it != bands.rend(); ++it) {
      FloatBand& b = **it;
      if (b.root_ != &root || !b.open_ || !b.InStep() || !child.IsDescendantOf(b.block_))
        continue;
      // The lines place their children in order: one they placed is no longer being placed.
      if (b.Placed(*ChildOf(*b.block_, child))) continue;
      // In a cell only the floats of the child's own cell count: it must lie in the scope.
      if (b.scope_ && !b.scope_->IsFloat()) {
        if (!cellKnown) cell = EnclosingCell(child), cellKnown = true;
        if (!cell || !InsideOrSelf(cell, b.scope_)) continue;
      }
      if (b.passedAny_ && y - DocumentTop(*b.block_) <= b.passedBottom_) continue;
      return &b;
    }
    return nullptr;
  }
  static const FloatBand* Of(const Element& block) {
    for (FloatBand* b : bands) {
      if (b->block_ == &block && b->InStep()) return b;
    }
    return nullptr;
  }
  // Whether the unpassed float f of the band comes before the child (or lies inside it).
  static bool Before(FloatBand& b, Element& f, Element& child, const Element* childAbove) {
    if (!f.IsDescendantOf(b.block_)) return b.BeforeBlock(f);
    const Element* above = ChildOf(*b.block_, f);
    if (above == childAbove) return f.IsDescendantOf(&child) || Precedes(&f, &child);
    if (b.Placed(*above)) return true;
    // Placing alone, the lines meet the children in order: of those not placed yet, only the
    // one being placed (split, its new piece is being laid out) comes before the rest. A whole
    // layout measures a line's children before it places them.
    const Element* current = b.current_;
    if (b.positionOnly_ && current && (childAbove == current || childAbove == current->nextSibling))
      return above == current;
    return Precedes(above, childAbove);
  }
};

bool FloatsNear(Element& root, Element& child, LONG y, LONG height,
                std::vector<Element*>& out) {
  const auto& list = root.Extra().floatList;
  FloatBand* band = BandAccess::For(root, child, std::min(y, y + height));
  if (!band) {
    out = list;
    return false;
  }
  out = band->pending_;
  const Element* childAbove = ChildOf(*band->block_, child);
  for (size_t i = band->next_; i < list.size(); ++i) {
    Element* f = list[i];
    if (band->scope_ && !f->IsDescendantOf(band->scope_)) continue;
    // The floats inside a child that is not inline never move it, and all after them follow it.
    if (f != &child && !child.isInline && f->IsDescendantOf(&child)) break;
    if (f != &child && !BandAccess::Before(*band, *f, child, childAbove)) break;
    out.push_back(f);
  }
  return true;
}

void FloatsInside(Element& e, std::vector<Element*>& out) {
  out.clear();
  Element* root = e.root ? e.root : &e;
  const auto& list = root->Extra().floatList;
  if (&e == root) {
    out = list;
    return;
  }
  const FloatBand* band = BandAccess::Of(e);
  for (size_t i = band && band->startKnown_ ? band->start_ : 0; i < list.size(); ++i) {
    if (list[i]->IsDescendantOf(&e)) out.push_back(list[i]);
  }
}

void ForgetPassedFloats(Element& root) {
  for (FloatBand* b : bands) {
    if (b->root_ == &root) b->active_ = false;
  }
}

}  // namespace flow
