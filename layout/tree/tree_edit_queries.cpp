// The questions the editing operations ask of the tree around an element.
#include "layout/tree/element_host.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_edits.h"
#include "layout/tree/tree_walk.h"

namespace {

constexpr BYTE kNeedsMeasure = 1;  // of the changed byte


}  // namespace

// Walks outward from the neighbour on the asked side. Without skipEmpty the first sibling met
// answers FALSE; with it, empty text runs are passed over. An element without a parent is neither
// first nor last.
BOOL Element::IsFirstOrLastElementInParent(BOOL first, BOOL skipEmpty) const {
  if (!parent) return FALSE;
  for (const Element* s = first ? prevSibling : nextSibling; s;
       s = first ? s->prevSibling : s->nextSibling) {
    if (!skipEmpty || !s->IsEmptyTextRun()) return FALSE;
  }
  return TRUE;
}

BOOL Element::IsFirstOrLastElementOf(const Element* ancestor, BOOL first, BOOL skipEmpty) const {
  if (!ancestor) return FALSE;
  // The element must be at the edge on every level below the ancestor. Passing the element itself
  // as ancestor gives TRUE without a step; an ancestor off the parent chain gives FALSE, at the
  // latest when the parents run out.
  for (const Element* e = this; e != ancestor; e = e->parent) {
    if (!e->parent || !e->IsFirstOrLastElementInParent(first, skipEmpty)) return FALSE;
  }
  return TRUE;
}

int Element::RepeatOfSameParentType(LONG code) const {
  int count = 0;
  for (const Element* a = parent; a && IsLiveElement(a); a = a->parent) {
    if (a->tagCode == code) ++count;
  }
  return count;
}

Element* Element::IsElementUnderTag(const CString& name, const CString& className) const {
  for (Element* a = parent; a; a = a->parent) {
    if (a->GetTagName() == name && ClassMatches(a, className)) return a;
  }
  return nullptr;
}

Element* Element::FindAncestorWithFlag(int mode) const {
  for (Element* a = parent; a; a = a->parent) {
    if (mode == 1 && a->isList) return a;
    if (mode == 0 && a->isHeading) return a;
  }
  return nullptr;
}

Element* Element::FindChildByTag(LONG code, int n, BOOL deep) const {
  int seen = 0;
  for (Element* c = firstChild; c; c = c->nextSibling) {
    // n counts from zero, and the counter rises only on a matching tag. With deep and n = 1, a div
    // child holding two spans yields its second span before a later child is tried.
    if (c->tagCode == code && seen++ == n) return c;
    if (!deep) continue;
    // Inside every subtree the count starts again, each element before its own subtree.
    int inside = 0;
    for (Element* d = NextInSubtree(c, c); d; d = NextInSubtree(d, c)) {
      if (d->tagCode == code && inside++ == n) return d;
    }
  }
  return nullptr;
}

Element* Element::FindDescendantByTag(LONG code, BOOL fromEnd) {
  Element* found = nullptr;
  // The walk starts at the element itself, so without fromEnd an element of this code returns
  // itself rather than a descendant.
  for (Element* e = this; e; e = NextInSubtree(e, this)) {
    if (e->tagCode != code) continue;
    if (!fromEnd) return e;
    found = e;
  }
  // From the end, the last descendant; the element itself only when none has the code.
  return found;
}

Element* Element::GetFirstOrLastTextRun(BOOL first) {
  Element* found = nullptr;
  for (Element* e = NextInSubtree(this, this); e; e = NextInSubtree(e, this)) {
    if (e->tagCode != tag_code::kText) continue;
    if (first) return e;
    found = e;
  }
  return found;
}

BOOL Element::IsFullySelected() const {
  if (tagCode == tag_code::kText) {
    return selected && selectionStart <= 0 && selectionEnd >= text.GetLength();
  }
  if (isBlock || GetTagName().IsEmpty()) return FALSE;
  if (!isInline || !firstChild) return FALSE;
  auto* top = const_cast<Element*>(this);
  for (Element* e = NextInSubtree(top, top); e; e = NextInSubtree(e, top)) {
    // The recursion goes one level at most, as a text run is answered by the first branch. Other
    // descendants must be inline and have children, so a childless one that is not text makes the
    // answer FALSE.
    if (e->tagCode == tag_code::kText && !e->IsFullySelected()) return FALSE;
    if (e->tagCode != tag_code::kText && (!e->isInline || e->isBlock || !e->firstChild)) {
      return FALSE;
    }
  }
  return TRUE;
}

BOOL Element::HasAreaElements() const {
  auto* top = const_cast<Element*>(this);
  for (Element* e = NextInSubtree(top, top); e; e = NextInSubtree(e, top)) {
    if (e->tagCode != tag_code::kDiv && e->selected) return TRUE;
  }
  return FALSE;
}

void Element::RelayoutWithViewDC() {
  CDC* dc = owner ? owner->GetLayoutDC() : nullptr;
  // Without a DC nothing is laid out; with one, it has to go back to the owner after the pass.
  if (!dc) return;
  PrepareDC(dc);
  CalcLayoutPass(dc);
  owner->ReleaseLayoutDC(dc);
}

void Element::SetNeedsLayout() { changed |= kNeedsMeasure; }
