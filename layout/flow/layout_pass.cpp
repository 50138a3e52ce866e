// The passes around one element's layout: preparing and laying out, re-measuring, and the
// update that an edit starts at one element and carries towards the root.
#include <vector>

#include "layout/tree/element_host.h"
#include "layout/flow/box_values.h"
#include "layout/flow/float_list.h"
#include "layout/flow/floats.h"
#include "layout/flow/layout_guard.h"
#include "layout/flow/layout_steps.h"
#include "layout/kinds/table_kinds.h"
#include "layout/paint/repaint.h"
#include "layout/tree/element.h"
#include "layout/tree/element_drawing.h"
#include "layout/tree/tag_codes.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_constants.h"

namespace {

// The root grows by this much below its content.
constexpr LONG kRootBottomRoom = 10;

// The element that follows in document order, div elements passed over as the document's list
// of elements passes them over.
Element* NextElementInDocument(Element* e) {
  Element* top = e->root ? e->root : e;
  Element* next = e;
  do {
    if (next->firstChild) {
      next = next->firstChild;
    } else {
      while (next != top && !next->nextSibling) next = next->parent;
      if (next == top) return nullptr;
      next = next->nextSibling;
    }
  } while (next->tagCode == tag_code::kDiv);
  return next;
}

RECT DocumentRect(Element& e) {
  RECT r = e.box;
  e.ToAbsoluteRect(r);
  return r;
}

bool InsideTable(const Element& e) {
  for (const Element* a = e.parent; a; a = a->parent) {
    if (a->tagCode == tag_code::kTable) return true;
  }
  return false;
}

}  // namespace

CDC* RootMemoryDC(Element& e) {
  Element* r = e.root ? e.root : &e;
  return r->drawing ? r->drawing->memoryDC.get() : nullptr;
}

void Element::RaiseToSpecifiedSize() {
  if (box.right < specifiedBox.right) box.right = specifiedBox.right;
  if (this == root && box.bottom >= specifiedBox.bottom) box.bottom += kRootBottomRoom;
  else if (box.bottom < specifiedBox.bottom) box.bottom = specifiedBox.bottom;
  // However its content added up, a box stays within the extent layout's sums keep to.
  box.right = flow::Sum(box.right);
  box.bottom = flow::Sum(box.bottom);
}

void Element::AssignChildAreas(CDC*) {}

int Element::CalcLayoutPass(CDC* dc) {
  flow::LayoutDepth depth;
  if (depth.TooDeep()) {
    RaiseToSpecifiedSize();
    return 1;
  }
  // The root's whole layout lists its floats again, in the order it reaches them.
  flow::FloatListRebuild floats(*this);
  if (tagCode == tag_code::kTable) AssignChildAreas(dc);
  for (Element* c = firstChild; c; c = c->nextSibling) c->PrepareDC(dc);
  CalcLayout(dc, FALSE, FALSE);
  RaiseToSpecifiedSize();
  return 1;
}

void Element::MeasureChildren(CDC* dc, BOOL positionOnly, BOOL pass) {
  flow::LayoutDepth depth;
  if (depth.TooDeep()) return;
  if (tagCode == tag_code::kTable) AssignChildAreas(dc);
  for (Element* c = firstChild; c; c = c->nextSibling) {
    if (c->tagCode != tag_code::kText && c->tagCode != tag_code::kImg)
      c->MeasureChildren(dc, positionOnly, TRUE);
  }
  CalcLayout(dc, positionOnly, pass);
  RaiseToSpecifiedSize();
}

int Element::Relayout(CDC* dc) {
  CDC* taken = nullptr;
  if (!dc) {
    dc = taken = owner ? owner->GetLayoutDC() : nullptr;
    if (!dc) return 0;
  }
  PrepareDC(dc);
  CDC* memory = drawing && drawing->memoryDC ? drawing->memoryDC.get() : dc;
  memory->SetBkMode(TRANSPARENT);
  // The whole document laid out is painted whole: nothing is noted for a partial repaint.
  if (this == root) paint::RepaintWhole(*this);
  CalcLayoutPass(dc);
  if (this == root) {
    PrepareBackBuffer(dc);
    Paint(RootMemoryDC(*this), 0, 0, FALSE);
  }
  if (taken) owner->ReleaseLayoutDC(taken);
  return 1;
}

void Element::LayoutWithDocumentDC() {
  CDC* dc = RootMemoryDC(*this);
  if (!dc) {
    Relayout(nullptr);
    return;
  }
  CalcLayoutPass(dc);
}

namespace flow {

namespace {
thread_local const Element* restackFirst = nullptr;
thread_local const Element* restackLast = nullptr;
}  // namespace

RestackAfter::RestackAfter(const Element* first, const Element* last)
    : previousFirst_(restackFirst), previousLast_(restackLast) {
  restackFirst = first;
  restackLast = last;
}
RestackAfter::~RestackAfter() {
  restackFirst = previousFirst_;
  restackLast = previousLast_;
}
const Element* RestackAfter::First() { return restackFirst; }
const Element* RestackAfter::Last() { return restackLast; }

}  // namespace flow

void Element::UpdateLayout(BOOL propagate) { UpdateLayoutFrom(nullptr, nullptr, propagate); }

void Element::UpdateLayoutFrom(const Element* firstChanged, const Element* lastChanged,
                               BOOL propagate) {
  CDC* dc = RootMemoryDC(*this);
  CDC* taken = nullptr;
  if (!dc && owner) dc = taken = owner->GetLayoutDC();
  // The levels whose box changed and that passed the change to their parent, innermost first:
  // their float-overlapping siblings are laid out again once the ancestors above them are done.
  std::vector<Element*> passedUp;
  Element* e = this;
  // The children of e the change came up from.
  const Element* from = firstChanged;
  const Element* to = lastChanged;
  BOOL u = propagate;
  while (e) {
    RECT before = e->box;
    const LONG contentBefore = e->contentHeight;
    {
      flow::RestackAfter hint(from, to);
      e->CalcLayout(dc, TRUE, FALSE);
    }
    from = to = e;
    e->RaiseToSpecifiedSize();
    // A cell stays as high as its row: content that shrank shows in its content height alone.
    const bool shrankInRow = e->isCell && e->contentHeight < contentBefore;
    if (EqualRect(&before, &e->box) && !shrankInRow) break;
    if (u && InsideTable(*e)) {
      Element* table = nullptr;
      for (Element* a = e->parent; a; a = a->parent) {
        if (a->tagCode == tag_code::kTable) table = a;
      }
      // The cell alone is laid out again when the table takes it; otherwise the table, which
      // lays out its cells itself, is measured again whole.
      Element* cell = e;
      while (cell && !cell->isCell) cell = cell->parent;
      if (!cell || !static_cast<CTableElement*>(table)->RecalcCell(cell))
        table->MeasureChildren(dc, TRUE, FALSE);
      from = to = table;
      e = table->parent;
    } else {
      passedUp.push_back(e);
      e = e->parent;
    }
    u = FALSE;
  }
  for (auto it = passedUp.rbegin(); it != passedUp.rend(); ++it) {
    Element* level = *it;
    if (!root || root->Extra().floatList.empty()) continue;
    for (Element* s = level->nextSibling; s && s->isBlock && s->floatOverlap; s = s->nextSibling)
      s->CalcLayout(dc, TRUE, FALSE);
  }
  if (taken) owner->ReleaseLayoutDC(taken);
}

void Element::NotifyParentLayout(int kind) {
  if (kind == 3) {
    if (CDC* dc = owner ? owner->GetLayoutDC() : nullptr) {
      MeasureChildren(dc, TRUE, FALSE);
      owner->ReleaseLayoutDC(dc);
    }
    // As written: a full layout when the element stays inside the page and clear of what
    // follows, a partial one when it does not.
    Element* next = NextElementInDocument(this);
    if (!next) {
      kind = 4;
    } else {
      kind = 2;
      LONG rootWidth = root ? flow::Width(root->contentArea) : 0;
      RECT mine = DocumentRect(*this);
      if (rootWidth > 0 && rootWidth >= mine.right && !RectsOverlap(mine, DocumentRect(*next)))
        kind = 4;
    }
  }
  if (parent) parent->OnChildChanged(kind, this);
}

int Element::OnChildChanged(int kind, Element* child) {
  Element* r = root ? root : this;
  if (kind == 2) {
    RECT before = r->box;
    if (child) {
      child->GetAreaInfo();
      child->UpdateLayout(TRUE);
    }
    r->RepaintAfterUpdate(before);
  } else if (kind >= 4 && kind <= 7) {
    r->Relayout(nullptr);
  }
  return 1;
}

void Element::RepaintAfterUpdate(const RECT& rootBefore) {
  if (EqualRect(&rootBefore, &box)) {
    // What moved is painted again with everything under and over it, the floats included.
    RepaintChanged();
  } else if (CDC* dc = owner ? owner->GetLayoutDC() : nullptr) {
    PrepareBackBuffer(dc);
    Paint(RootMemoryDC(*this), 0, 0, FALSE);
    owner->ReleaseLayoutDC(dc);
  }
}

void Element::RelayoutChildren(Element* first, Element* last) {
  Element* r = root ? root : this;
  // Floats move what lies beside them anywhere below: those documents are laid out whole.
  if (!r->Extra().floatList.empty() || !first || !last || first->parent != this ||
      last->parent != this || !r->drawing || !r->drawing->memoryDC) {
    r->Relayout(nullptr);
    return;
  }
  const RECT before = r->box;
  CDC* dc = RootMemoryDC(*r);
  for (Element* c = first; c; c = c->nextSibling) {
    c->PrepareDC(dc);
    c->CalcLayoutPass(dc);
    if (c == last) break;
  }
  UpdateLayoutFrom(first, last, TRUE);
  r->RepaintAfterUpdate(before);
}
