// The tree edits and queries that layout and the text run's formatting lean on: replacing a
// child, leaving an inline ancestor, the neighbouring block in flow, document rectangles, and
// the removal of what a deletion emptied.
#include "foundation/internal_error.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_helpers.h"
#include "layout/tree/tree_split.h"

namespace {


bool IsCellOrCaption(const Element* e) { return e->isCell || e->tagCode == tag_code::kCaption; }

bool IsDivLike(const Element* e) {
  return e->tagCode == tag_code::kDiv ||
         (e->tagCode == tag_code::kCustom && HasBlockChild(e, false));
}

Element* NonFloatChild(Element* e, bool first) {
  for (Element* c = first ? e->firstChild : e->lastChild; c;
       c = first ? c->nextSibling : c->prevSibling) {
    if (!c->IsFloat()) return c;
  }
  return nullptr;
}

// A chain of single children that ends in an empty text run holds nothing.
bool HoldsNothing(Element* e) {
  while (e->childCount == 1) e = e->firstChild;
  return e->childCount == 0 && (e->IsEmptyTextRun() || e->tagCode != tag_code::kText) &&
         e->tagCode != tag_code::kBr && e->tagCode != tag_code::kImg &&
         e->tagCode != tag_code::kHr;
}

}  // namespace

BOOL Element::ReplaceChild(DWORD childId, Element* newElement) {
  Element* child = GetChildRelative(childId, 0);
  if (!child || !newElement || newElement->IsLinked()) return FALSE;
  newElement->parent = this;
  if (owner) newElement->owner = owner;
  LinkRelative(newElement, child, TRUE);
  UnlinkChild(child);
  return TRUE;
}

void Element::JumpOut(DWORD ancestorId, BOOL keepWrappers) {
  Guarded(
      "JumpOut",
      [&] {
        Element* found = parent;
        while (found && found->GetID() != ancestorId) found = found->parent;
        if (!found || !found->parent) return;
        Element* formerParent = parent;
        Element* grand = found->parent;
        // What follows this element inside the ancestors goes into copies after them.
        if (Element* rest = SplitAncestorsAround(this, grand, false, true)) {
          if (HoldsNothing(rest)) rest->parent->DeleteElement(rest);
        }
        Element* moving = this;
        if (keepWrappers && parent != found) {
          // Copies of the inline elements between this element and the ancestor, nested as
          // they were, carry it out.
          Element* inner = nullptr;
          Element* outer = nullptr;
          for (Element* a = parent; a && a != found; a = a->parent) {
            Element* copy = a->Clone();
            if (!copy) break;
            if (outer) {
              outer->parent = copy;
              copy->LinkLast(outer);
            } else {
              inner = copy;
            }
            outer = copy;
          }
          if (outer) {
            parent->UnlinkChild(this);
            parent = inner;
            inner->LinkLast(this);
            moving = outer;
          }
        }
        if (moving == this) parent->UnlinkChild(this);
        grand->InsertChild(moving, found->GetID(), TRUE);
        // What moved out is styled again from its new place: leaving a b or an i drops what it
        // gave, and another bold ancestor keeps the text bold (not the lightest weight).
        moving->StyleChanged(1);
        for (Element* e = formerParent; e && !e->firstChild && e->parent;) {
          Element* up = e->parent;
          up->DeleteElement(e);
          e = up;
        }
      },
      ReportException);
}

Element* Element::FindAdjacentBlock(BOOL forward) {
  for (Element* level = this; level->parent; level = level->parent) {
    Element* p = level->parent;
    for (Element* s = forward ? level->nextSibling : level->prevSibling; s;
         s = forward ? s->nextSibling : s->prevSibling) {
      if (s->IsFloat()) continue;
      if (s->IsEmptyTextRun() && !p->isList) continue;
      // A div stands for its first (last) block inside, through nested divs.
      Element* answer = s;
      while (IsDivLike(answer)) {
        Element* inner = NonFloatChild(answer, forward);
        if (!inner || !inner->isBlock) break;
        answer = inner;
      }
      return answer;
    }
    if (IsCellOrCaption(p)) return nullptr;
  }
  return nullptr;
}

Element* Element::FindAncestorByTag(LONG code) const {
  for (Element* a = parent; a; a = a->parent) {
    if (a->tagCode == code) return a;
  }
  return nullptr;
}

void Element::ToAbsoluteRect(RECT& rect) {
  POINT origin{rect.left, rect.top};
  ToDocumentPoint(origin);
  OffsetRect(&rect, origin.x - rect.left, origin.y - rect.top);
}

Element* Element::CloneSelection(Element*) { return nullptr; }
