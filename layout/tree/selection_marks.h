#pragma once

class Element;

// Tests on the selection marks and the caret offset of a subtree.

// Every selection unit in the subtree (the element included) is selected.
bool IsSubtreeSelected(const Element* element);
// As IsSubtreeSelected, and every text run among the units is selected over its whole text.
bool IsSubtreeFullySelected(const Element* element);
// A text run: caret offset 0 (at start) or at or past its end; with inCell also a lone no-break
// space that is the only child of a table cell or caption. Another element: a selection unit
// whose caret offset is 0 (at start) or 1 (at the end).
bool IsCaretAtElementEdge(const Element* element, bool atStart, bool inCell);
