#pragma once
#include "platform/cstring.h"
#include "platform/windows_types.h"

class Element;

// Helpers the tree edits share.

// Restyles what a change of the child list at the element can restyle: the element's subtree
// and the sibling after it (adjacent-sibling and first-child rules follow the list), never the
// whole parent's subtree.
void RestyleInList(Element* element);
// The last element RestyleInList reaches in the element's list: what is laid out again with it.
Element* LastRestyledInList(Element* element);
// A new p holding a new empty text run (run), made like the element; null when either cannot
// be made.
Element* NewParagraphHolding(const Element* like, Element*& run);
// The format an element already lies in: for map, object and custom elements an ancestor of the
// template's name whose class is empty or the template's; otherwise the nearest ancestor of the
// tag code. Null when there is none.
Element* FindFormatAncestor(Element* element, LONG code, Element* templateElement);
// The tag a format of that code wraps in (span, strong, em, b, i); null for any other code.
const char* FormatWrapperName(LONG code);
// Wraps the element, in its parent, in a copy of the template or a new element of the format's
// tag; the wrapper, or null (nothing changed) when there is none to make.
Element* WrapInFormat(Element* element, LONG code, Element* templateElement);
// The element's class attribute is the class; any class matches an empty one.
bool ClassMatches(const Element* element, const CString& className);
// The nearest td around the element, else caption, else th; null outside a table.
Element* NearestCell(const Element* element);
// After an edit replaced the children first to last of one parent (last may be first): they
// are laid out again and what follows restacked (Element::RelayoutChildren). first must be a
// live element; when either is no longer in the tree, the document is laid out whole.
void RelayoutEdited(Element* first, Element* last);
