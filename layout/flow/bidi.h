#pragma once
#include "layout/tree/element.h"

class CDC;

namespace flow {

// A right-to-left block (not the body, a tr or a list, and not inside a bdo) breaks each of its
// runs whose direction differs from the run before it where its direction changes, and breaks
// the inline elements around such a run up to the block. The caret stays on its character.
void SplitRightToLeftRuns(Element& block, CDC* dc);

}  // namespace flow
