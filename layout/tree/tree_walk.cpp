/*
 * Steps through a tree in document order by following child, sibling and parent links, so no stack
 * or visited set is needed.
 */
#include "layout/tree/tree_walk.h"

#include "layout/tree/element.h"

Element* NextInSubtree(Element* current, const Element* top) {
  if (!current) return nullptr;
  if (current->firstChild) return current->firstChild;
  return NextInSubtreeSkippingChildren(current, top);
}

Element* NextInSubtreeSkippingChildren(Element* current, const Element* top) {
  // The test against top comes before its sibling is looked at, so the walk cannot leave the
  // subtree.
  for (Element* e = current; e && e != top; e = e->parent) {
    if (e->nextSibling) return e->nextSibling;
  }
  return nullptr;
}
