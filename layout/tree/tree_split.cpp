/*
 * Splits an element's ancestors from its parent upward. At each level the siblings on a requested
 * side move into a clone of the parent placed beside it. The loop then steps up to the parent,
 * whose siblings include that clone, so the next level carries it into its own copy.
 */
#include "layout/tree/tree_split.h"

#include "layout/tree/element.h"

namespace {

// A copy of the parent beside it, holding the siblings from `first` on in `parent`'s list
// direction.
Element* MoveIntoCopy(Element* parent, Element* first, bool after) {
  Element* copy = parent->Clone();
  if (!copy || !parent->parent) {
    delete copy;
    return nullptr;
  }
  parent->parent->InsertChild(copy, parent->GetID(), after ? TRUE : FALSE);
  copy->parent = parent->parent;
  if (after) {
    for (Element* c = first; c;) {
      // Read before the unlink and relink change the sibling links.
      Element* next = c->nextSibling;
      parent->UnlinkChild(c);
      c->parent = copy;
      copy->LinkLast(c);
      c = next;
    }
  } else {
    // Walking backwards while linking first keeps the order: c, b, a becomes a, b, c.
    for (Element* c = first; c;) {
      Element* prev = c->prevSibling;
      parent->UnlinkChild(c);
      c->parent = copy;
      copy->LinkFirst(c);
      c = prev;
    }
  }
  return copy;
}

}  // namespace

Element* SplitAncestorsAround(Element* element, Element* stop, bool before, bool after) {
  Element* outermostAfter = nullptr;
  for (Element* e = element; e && e->parent && e->parent != stop; e = e->parent) {
    Element* parent = e->parent;
    if (!parent->parent) break;
    if (before && e->prevSibling) MoveIntoCopy(parent, e->prevSibling, false);
    if (after && e->nextSibling) {
      if (Element* copy = MoveIntoCopy(parent, e->nextSibling, true)) outermostAfter = copy;
    }
  }
  return outermostAfter;
}
