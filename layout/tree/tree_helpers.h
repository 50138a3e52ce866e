#pragma once
#include <vector>

#include "platform/windows_types.h"

class Element;

// Navigation helpers over the element tree shared by the loader, layout, caret code and editing
// commands. A null element gives false, null or nothing. None of them recurses: the depth of
// the tree comes from the document.

// The children of the nearest block ancestor that form the run of non-block siblings holding the
// element, each followed by its descendants (div elements are searched into but not listed).
void GetCurrentBlockChildren(Element* element, std::vector<Element*>& list);
// A child is a block; with deep, any descendant is.
bool ContainsBlock(Element* element, bool deep);
// A child is a block, or (with lookIntoCustom) a custom child holds a block through any depth of
// custom elements.
bool HasBlockChild(const Element* element, bool lookIntoCustom);
// The nearest ancestor that is a p or a heading.
Element* GetEnclosingHeadingOrParagraph(const Element* element);
// Appends the parent, the grandparent and so on up to the root.
void CollectAncestors(const Element* element, std::vector<Element*>& list);
// Whether a's branch comes before b's where their ancestor chains part at a block.
bool IsEarlierBlockBranch(const Element* a, const Element* b);
// An img at the start of its block, a text run holding right-to-left characters, or an element
// with such a text run among its children (with deep, at any depth).
bool HasRightToLeftText(Element* element, bool deep);
// Follows the list nested last in each li down to the innermost li; null when the chain breaks.
Element* GetInnermostListItem(Element* li);
// Relinks the children in reverse order.
void ReverseChildren(Element* element);
// The element or one of its descendants has the ID.
bool IsOrContainsID(const Element* element, DWORD id);
// One of the element's descendants has the ID.
bool ContainsID(const Element* element, DWORD id);
