#pragma once

class Element;

// Removing empty content around the caret.

// Every descendant is blank: a non-inline one must be an empty text run, an inline one must not
// be a comment, a custom element or another selection unit (object, map, script). With
// includeSelf the element itself is tested too.
bool IsBlankSubtree(const Element* element, bool includeSelf);
// Removes and destroys the blank siblings right before and then right after the element. True
// when any went.
bool RemoveBlankSiblings(Element* element);
// An element with empty text inside a blank inline parent: the parent (and so each further
// blank inline ancestor) is replaced by its children, unless it is whole and labelled for the
// tag view. Then the caret moves with move 1 to the end of the last text run of the previous
// sibling, with move 2 to the start of the first text run of the next sibling. Otherwise the
// element's blank siblings are removed.
bool RemoveEmptyInline(Element* element, int move);
// Makes the element the document's caret element.
void SetCaretElement(Element* element);
