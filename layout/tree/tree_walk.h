#pragma once
#include "layout/tree/element.h"

// Document-order walks without recursion: the depth of a tree comes from the document, so no
// walk over it may use the call stack.

// The element after `current` in document order inside `top`'s subtree (top itself excluded),
// or null when the walk is done. Start with current = top.
Element* NextInSubtree(Element* current, const Element* top);
// As NextInSubtree, but the children of `current` are passed over.
Element* NextInSubtreeSkippingChildren(Element* current, const Element* top);

// Visits top's descendants (top excluded) in document order: enter(e) before e's children,
// leave(e) after them. Children that leave gives e are not visited.
template <typename Enter, typename Leave>
void WalkSubtree(Element* top, Enter&& enter, Leave&& leave) {
  Element* e = top->firstChild;
  while (e) {
    enter(e);
    if (e->firstChild) {
      e = e->firstChild;
      continue;
    }
    // e has no children: leave it, and every ancestor whose last child was just left.
    for (;;) {
      leave(e);
      if (e->nextSibling) {
        e = e->nextSibling;
        break;
      }
      e = e->parent;
      if (e == top || !e) {
        e = nullptr;
        break;
      }
    }
  }
}
