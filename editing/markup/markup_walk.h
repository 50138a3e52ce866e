#pragma once
#include "editing/markup/markup_node.h"

// Walks over a markup node subtree without recursion: the depth of a tree comes from the markup.

// The node after current in document order inside top's subtree, or null at the end.
inline MarkupNode* NextPreOrder(MarkupNode* current, const MarkupNode* top) {
  if (current->firstChild) return current->firstChild;
  for (MarkupNode* n = current; n && n != top; n = n->parent)
    if (n->nextSibling) return n->nextSibling;
  return nullptr;
}

// As NextPreOrder, passing over current's children.
inline MarkupNode* NextPreOrderSkippingChildren(MarkupNode* current, const MarkupNode* top) {
  for (MarkupNode* n = current; n && n != top; n = n->parent)
    if (n->nextSibling) return n->nextSibling;
  return nullptr;
}

inline MarkupNode* DeepestFirstDescendant(MarkupNode* node) {
  while (node->firstChild) node = node->firstChild;
  return node;
}

// visit(n) for top and every node below it, each before its children. visit may change n's
// children and anything below them, never n's place or what lies outside n.
template <typename Visit>
void WalkPreOrder(MarkupNode& top, Visit&& visit) {
  for (MarkupNode* n = &top; n; n = NextPreOrder(n, &top)) visit(*n);
}

// visit(n) for every node below top, each after its children, then for top. visit may delete or
// unwrap n (its children, already visited, take its place) but leaves n's siblings alone.
template <typename Visit>
void WalkPostOrder(MarkupNode& top, Visit&& visit) {
  MarkupNode* n = DeepestFirstDescendant(&top);
  while (n != &top) {
    MarkupNode* next = n->nextSibling;
    MarkupNode* parent = n->parent;
    visit(*n);
    n = next ? DeepestFirstDescendant(next) : parent;
  }
  visit(top);
}
