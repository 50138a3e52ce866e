#pragma once
#include "layout/tree/element.h"

class CDC;

namespace flow {

// A right-to-left block (not the body, a tr or a list, and not inside a bdo) breaks each of its
// runs whose direction differs from the run before it where its direction changes, and breaks
// the inline elements around such a run up to the block. The caret stays on its character.
void SplitRightToLeftRuns(Element& block, CDC* dc);

// Element::ReorderBidiRuns of a left-to-right block for its children first..last only: the bdo
// children among them mirror their lines. A restack lays out no other child again, and mirroring
// one twice would undo it.
void ReorderBidiRunsOf(Element& block, const Element* first, const Element* last);

}  // namespace flow
