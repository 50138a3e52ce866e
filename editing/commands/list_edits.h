#pragma once
#include "platform/windows_types.h"

class Element;

// Small tree helpers of the list commands.
namespace list_edits {

bool IsList(const Element* e);
// The nearest ul or ol ancestor-or-self, or null.
Element* NearestList(Element* e);
// A new element of the tag made like the other (same document and owner), in no list.
Element* MakeLike(const Element* like, const char* tag);
// A new empty list of the list's tag with its attributes, in no list.
Element* CopyOfList(const Element* list);
// Places the element beside the reference (after it, or before).
void PlaceBeside(Element* element, Element* reference, bool after);
// The children of from move to the end of to (or to its start).
void MoveAllChildren(Element* from, Element* to, bool atEnd = true);
// The element's children take its place, restyled there; it is destroyed.
void Dissolve(Element* element);
// The sibling before (after) the element, empty text runs passed over.
Element* SiblingPastEmptyRuns(Element* e, bool forward);
// A list item is nested when a li stands above its list, or its list lies in another list.
bool IsNestedItem(const Element* li);
// The caret elements the list and indentation commands pass over without a selection: a
// list, a definition list, a table or an image.
bool HasNoCaretFormatting(const Element* e);
// Takes the element out of the tree and destroys it at the next refresh.
void Discard(Element* e);

}  // namespace list_edits
