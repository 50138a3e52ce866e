#pragma once

class Element;

// Document-order walks without recursion: the depth of a tree comes from the document, so no
// walk over it may use the call stack.

// The element after `current` in document order inside `top`'s subtree (top itself excluded),
// or null when the walk is done. Start with current = top.
Element* NextInSubtree(Element* current, const Element* top);
// As NextInSubtree, but the children of `current` are passed over.
Element* NextInSubtreeSkippingChildren(Element* current, const Element* top);
