#include <algorithm>
#include <vector>

#include "layout/tree/element_host.h"
#include "foundation/internal_error.h"
#include "layout/flow/line_index.h"
#include "layout/paint/repaint.h"
#include "layout/tree/element.h"
#include "layout/tree/element_drawing.h"
#include "layout/tree/element_id.h"
#include "layout/tree/element_registry.h"

// Tree links: the child list is doubly linked and the count always equals its length.

namespace {

// The index a block of many children keeps of them follows every change of the list.
flow::LineIndex* IndexOf(const Element& parent) {
  return parent.drawing ? parent.drawing->lines.get() : nullptr;
}

void NoteLinked(Element& parent, Element* child) {
  if (flow::LineIndex* index = IndexOf(parent)) index->ChildLinked(child);
}

}  // namespace

void Element::LinkLast(Element* child) {
  ChildListChanged();
  child->prevSibling = lastChild;
  child->nextSibling = nullptr;
  if (lastChild) lastChild->nextSibling = child;
  else firstChild = child;
  lastChild = child;
  ++childCount;
  NoteLinked(*this, child);
}

void Element::LinkFirst(Element* child) {
  ChildListChanged();
  child->prevSibling = nullptr;
  child->nextSibling = firstChild;
  if (firstChild) firstChild->prevSibling = child;
  else lastChild = child;
  firstChild = child;
  ++childCount;
  NoteLinked(*this, child);
}

void Element::LinkRelative(Element* child, Element* sibling, BOOL after) {
  ChildListChanged();
  if (after) {
    child->prevSibling = sibling;
    child->nextSibling = sibling->nextSibling;
    if (sibling->nextSibling) sibling->nextSibling->prevSibling = child;
    else lastChild = child;
    sibling->nextSibling = child;
  } else {
    child->nextSibling = sibling;
    child->prevSibling = sibling->prevSibling;
    if (sibling->prevSibling) sibling->prevSibling->nextSibling = child;
    else firstChild = child;
    sibling->prevSibling = child;
  }
  ++childCount;
  NoteLinked(*this, child);
}

Element* Element::FindChild(DWORD childId) const {
  if (childId == 0) return nullptr;
  Element* child = element_id::HolderOf(childId);
  return child && child->SitsInListOf(this) ? child : nullptr;
}

bool Element::SitsInListOf(const Element* list) const {
  // Only an element in a list has a sibling, and a lone child is its list's first.
  return parent == list && (prevSibling || nextSibling || list->firstChild == this);
}

Element* Element::ChildHolding(const Element* descendant) const {
  for (const Element* e = descendant; e; e = e->parent) {
    if (e->parent == this) return const_cast<Element*>(e);
  }
  return nullptr;
}

Element* Element::UnlinkChild(Element* child) {
  if (!child) return nullptr;
  // It leaves with its place in the list as its position.
  flow::LineIndex* index = IndexOf(*this);
  if (index && child->SitsInListOf(this)) index->ChildUnlinked(child);
  Element* result = nullptr;
  if (child == firstChild) {
    if (childCount == 1 || !child->nextSibling) {
      firstChild = lastChild = nullptr;
    } else {
      firstChild = child->nextSibling;
      firstChild->prevSibling = nullptr;
      result = firstChild;
    }
  } else if (child == lastChild) {
    lastChild = child->prevSibling;
    lastChild->nextSibling = nullptr;
    result = lastChild;
  } else {
    if (!child->SitsInListOf(this)) return nullptr;
    child->prevSibling->nextSibling = child->nextSibling;
    child->nextSibling->prevSibling = child->prevSibling;
    result = child->prevSibling;
  }
  ChildListChanged();
  --childCount;
  paint::NoteRemoved(*child);
  // A detached element keeps no links into a list it no longer belongs to.
  child->prevSibling = child->nextSibling = nullptr;
  return result;
}

bool Element::IsLinked() const {
  if (!parent || (registry && !registry->Contains(parent))) return false;
  return SitsInListOf(parent);
}

bool Element::CanTake(const Element* child) const {
  // Only an element with children can be an ancestor: appending a new leaf costs no walk.
  return child && child != this && !(child->firstChild && IsDescendantOf(child)) &&
         !child->IsLinked();
}

BOOL Element::AppendChild(Element* child) {
  if (!CanTake(child)) return FALSE;
  child->parent = this;
  if (owner) child->owner = owner;
  child->InheritStyle(this, 1);
  LinkLast(child);
  return TRUE;
}

BOOL Element::InsertChild(Element* child, DWORD referenceId, BOOL after) {
  if (!CanTake(child)) return FALSE;
  child->parent = this;
  if (owner) child->owner = owner;
  if (referenceId) {
    if (Element* sibling = FindChild(referenceId)) {
      LinkRelative(child, sibling, after);
      return TRUE;
    }
    LinkLast(child);
    return FALSE;
  }
  if (after) LinkLast(child);
  else LinkFirst(child);
  return TRUE;
}

void Element::RemoveChild(DWORD childId, BOOL destroy, BOOL deferred) {
  Element* child = FindChild(childId);
  if (!child) return;
  UnlinkChild(child);
  if (!destroy) return;
  ElementDocument* doc = GetDocument();
  if (deferred && doc) doc->deferredDeletes.AddTail(child);
  else DeleteElement(child);
}

void Element::RemoveChildren(BOOL destroy) {
  std::vector<Element*> children;
  for (Element* c = firstChild; c; c = c->nextSibling) children.push_back(c);
  DetachChildren();
  if (destroy) {
    for (Element* c : children) DeleteElement(c);
  }
}

void Element::DetachChildren() {
  ChildListChanged();
  if (flow::LineIndex* index = IndexOf(*this)) index->Clear();
  for (Element* c = firstChild; c;) {
    Element* next = c->nextSibling;
    paint::NoteRemoved(*c);
    c->prevSibling = c->nextSibling = nullptr;
    c = next;
  }
  firstChild = lastChild = nullptr;
  childCount = 0;
}

void Element::TakeOffFloatList() {
  // Also run by the destructor: a floating descendant destroyed with its subtree must not stay
  // on the root's list.
  if (!inFloatList || !root || root == this) return;
  // The root is reached only while it is known to live.
  if (!registry || !registry->Contains(root)) return;
  auto& list = root->MutableExtra().floatList;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  inFloatList = FALSE;
}

BOOL Element::DeleteElement(Element* child) {
  if (!child) return FALSE;
  return Guarded(
      "Element::DeleteElement", FALSE,
      [&] {
        // No list may keep a pointer to a destroyed element.
        if (child->IsLinked()) child->parent->UnlinkChild(child);
        child->TakeOffFloatList();
        delete child;
        return TRUE;
      },
      ReportException);
}

void Element::Clear() {
  // Deleting child by child would recurse once a level, and a document's depth is not ours to
  // bound: take the subtree apart level by level, then delete the deepest elements first, so
  // that each element goes while its parent still lives and without children of its own.
  std::vector<Element*> subtree;
  for (Element* c = firstChild; c; c = c->nextSibling) subtree.push_back(c);
  DetachChildren();
  for (size_t i = 0; i < subtree.size(); ++i) {
    Element* e = subtree[i];
    for (Element* c = e->firstChild; c; c = c->nextSibling) subtree.push_back(c);
    e->DetachChildren();
  }
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) DeleteElement(*it);
  attributes.RemoveAll();
  ReleaseCDC();
}

BOOL Element::UnwrapChild(DWORD childId) {
  Element* child = FindChild(childId);
  if (!child) return FALSE;
  while (Element* g = child->firstChild) {
    child->UnlinkChild(g);
    InsertChild(g, childId, FALSE);
  }
  UnlinkChild(child);
  DeleteElement(child);
  return TRUE;
}

DWORD Element::MoveChildren(Element* target, DWORD referenceId, BOOL forward, int mode,
                            DWORD stopId) {
  // Moving into itself would walk the moved children again without end.
  if (!target || target == this) return static_cast<DWORD>(mode);
  DWORD result = static_cast<DWORD>(mode);
  bool started = mode != 2;
  // The target, or the child holding it, stays: moving an ancestor of the target into it would
  // make a cycle. Moving the other children does not change which child that is.
  const Element* staying = ChildHolding(target);
  for (Element* c = forward ? firstChild : lastChild; c;) {
    Element* next = forward ? c->nextSibling : c->prevSibling;
    if (mode == 1 && c->GetID() == stopId) return stopId;
    if (!started && c->GetID() == stopId) started = true;
    if (started && c != staying) {
      UnlinkChild(c);
      target->InsertChild(c, referenceId, forward);
      referenceId = c->GetID();
      c->InheritStyle(target, 1);
      result = c->GetID();
    }
    c = next;
  }
  return result;
}

void Element::MoveCurrentElementTo(Element* newParent, DWORD referenceId, BOOL after) {
  Guarded(
      "Element::MoveCurrentElementTo",
      [&] {
        // A move into itself or its own subtree would cut the subtree off in a cycle.
        if (!newParent || newParent == this || newParent->IsDescendantOf(this)) return;
        if (IsLinked()) parent->UnlinkChild(this);
        newParent->InsertChild(this, referenceId, after);
        InheritStyle(newParent, 1);
        parent = newParent;
      },
      ReportException);
}

BOOL Element::BreakElementUpTo(Element*& piece, DWORD stopId, DWORD childId) {
  // Level by level up to the stop element, in a loop: the levels are the tree's depth.
  for (Element* e = this;; e = e->parent) {
    piece = e->BreakElement(childId, FALSE);
    if (e->GetID() == stopId) break;
    if (!e->parent) return FALSE;
    childId = e->GetID();
  }
  if (!piece) return TRUE;
  Element* e = piece;
  while (e->childCount == 1) e = e->firstChild;
  if (e->childCount == 0 && e->IsEmptyTextRun()) {
    // The piece holds nothing but an empty run; it leaves its parent's list as it goes.
    DeleteElement(piece);
    piece = nullptr;
  }
  return TRUE;
}
