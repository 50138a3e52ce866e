/*
 * Answers, from marks the elements already carry, whether a selection covers a whole subtree and
 * whether the caret stands at an element's edge.
 */
#include "layout/tree/selection_marks.h"

#include "foundation/str_buf.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"

namespace {

constexpr const char* kNoBreakSpace = "\xC2\xA0";

bool IsUnitSelected(const Element* e, bool wholeText) {
  // Elements that are not selection units pass, so a subtree without a single unit counts as
  // selected.
  if (!e->selectionUnit) return true;
  if (!e->selected) return false;
  if (!wholeText || e->tagCode != tag_code::kText) return true;
  // A marked run of length 5 needs start 0 and end 5 or more; 1 to 5 fails.
  return e->selectionStart == 0 && e->selectionEnd >= e->text.GetLength();
}

bool AllUnitsSelected(const Element* element, bool wholeText) {
  if (!element) return false;
  auto* top = const_cast<Element*>(element);
  for (Element* e = top; e; e = NextInSubtree(e, top)) {
    if (!IsUnitSelected(e, wholeText)) return false;
  }
  return true;
}

}  // namespace

bool IsSubtreeSelected(const Element* element) { return AllUnitsSelected(element, false); }

bool IsSubtreeFullySelected(const Element* element) { return AllUnitsSelected(element, true); }

bool IsCaretAtElementEdge(const Element* element, bool atStart, bool inCell) {
  if (!element) return false;
  if (element->tagCode != tag_code::kText) {
    return element->selectionUnit && element->caretOffset == (atStart ? 0 : 1);
  }
  // In an empty run offset 0 meets both tests, so the caret is at both edges.
  if (atStart ? element->caretOffset == 0 : element->caretOffset >= element->text.GetLength())
    return true;
  const Element* holder = element->parent;
  // Here the caret offset no longer matters: the lone space counts as both edges.
  return inCell && holder && (holder->isCell || holder->tagCode == tag_code::kCaption) &&
         holder->childCount == 1 && element->text.Equals(kNoBreakSpace);
}
