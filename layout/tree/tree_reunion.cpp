// Rejoining what edits split: the selected elements rewritten into whole children of their
// common ancestor, and the pieces of a line-wrapped inline element kept alike.
#include <algorithm>
#include <vector>

#include "foundation/internal_error.h"
#include "layout/tree/element.h"
#include "layout/tree/tree_walk.h"

namespace {

// The pieces of an element's group beside it at its level: back to the first sibling outside
// the group, and on to the first one after.
void CollectGroupSiblings(Element* e, DWORD group, std::vector<Element*>& before,
                          std::vector<Element*>& after) {
  for (Element* s = e->prevSibling; s && s->GetWrapGroup() == group; s = s->prevSibling)
    before.push_back(s);
  for (Element* s = e->nextSibling; s && s->GetWrapGroup() == group; s = s->nextSibling)
    after.push_back(s);
}

// From each element, depth levels down through first children (following pieces) or last
// children (preceding ones) while each child carries its level's group; the elements reached
// at the bottom join the list.
void CollectAtLevel(const std::vector<Element*>& from, bool following,
                    const std::vector<DWORD>& groupsBelow, std::vector<Element*>& out) {
  for (Element* e : from) {
    Element* at = e;
    for (auto g = groupsBelow.rbegin(); g != groupsBelow.rend() && at; ++g) {
      Element* child = following ? at->firstChild : at->lastChild;
      at = child && child->GetWrapGroup() == *g ? child : nullptr;
    }
    if (at) out.push_back(at);
  }
}

}  // namespace

void Element::ReunionElements(std::vector<Element*>& list) {
  if (list.size() < 2) return;
  Guarded(
      "Element::ReunionElements",
      [&] {
        Element* common = list.front()->parent;
        if (!common) return;
        const bool sameParent = std::all_of(list.begin(), list.end(),
                                            [&](const Element* e) { return e->parent == common; });
        if (sameParent) return;
        for (Element* e : list) {
          while (common && !e->IsDescendantOf(common)) common = common->parent;
        }
        if (!common) return;
        // The left end: split where the selection begins, up to the child of the ancestor.
        Element* e = list.front();
        while (e != common && e->parent && e->parent != common && !e->prevSibling) e = e->parent;
        if (e != common && e->parent != common && e->prevSibling) {
          Element* piece = nullptr;
          Element* holder = common->ChildHolding(e);
          e->parent->BreakElementUpTo(piece, holder->GetID(), e->prevSibling->GetID());
        }
        // The right end: split where it ends.
        e = list.back();
        while (e != common && e->parent && e->parent != common && !e->nextSibling) e = e->parent;
        if (e != common && e->parent != common && e->nextSibling) {
          Element* piece = nullptr;
          Element* holder = common->ChildHolding(e);
          e->parent->BreakElementUpTo(piece, holder->GetID(), e->GetID());
        }
        // Each entry by the child of the common ancestor that holds it, once.
        std::vector<Element*> children;
        for (Element* entry : list) {
          Element* child = common->ChildHolding(entry);
          if (child && (children.empty() || children.back() != child)) children.push_back(child);
        }
        list.swap(children);
      },
      ReportException);
}

BOOL Element::ChangeWrappedInlineElement() {
  const DWORD group = GetWrapGroup();
  if (!group) return isInline;
  Guarded(
      "Element::ChangeWrappedInlineElement",
      [&] {
        Element* top = root ? root : this;
        std::vector<Element*> inDocument;
        for (Element* e = top; e; e = NextInSubtree(e, top)) {
          if (e != this && e->GetWrapGroup() == group) inDocument.push_back(e);
        }
        std::vector<Element*> collected, before, after;
        CollectGroupSiblings(this, group, before, after);
        collected.insert(collected.end(), before.begin(), before.end());
        collected.insert(collected.end(), after.begin(), after.end());
        // Up through wrapped ancestors: the pieces at this element's depth below theirs.
        std::vector<DWORD> groupsBelow{group};
        for (Element* a = parent; a && a->GetWrapGroup(); a = a->parent) {
          std::vector<Element*> aBefore, aAfter;
          CollectGroupSiblings(a, a->GetWrapGroup(), aBefore, aAfter);
          CollectAtLevel(aBefore, false, groupsBelow, collected);
          CollectAtLevel(aAfter, true, groupsBelow, collected);
          groupsBelow.push_back(a->GetWrapGroup());
        }
        for (Element* piece : collected) {
          piece->attributes = attributes;
          piece->StyleChanged(1);
        }
        for (Element* e : inDocument) {
          if (std::find(collected.begin(), collected.end(), e) == collected.end())
            e->SetWrapGroup(0);
        }
      },
      ReportException);
  return isInline;
}
