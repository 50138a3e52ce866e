/*
 * Clears blank markup around an element and can then move the caret to neighbouring text.
 * RemoveEmptyInline unwraps blank inline parents one by one, then drops blank siblings, and picks
 * the caret's text run only after that, so the caret cannot land in a sibling about to be
 * destroyed. IsBlankSubtree decides what counts as blank for both steps.
 */
#include "layout/tree/empty_content.h"

#include <vector>

#include "layout/kinds/small_kinds.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_helpers.h"
#include "layout/tree/tree_walk.h"

namespace {

// An inline element that is a selection unit (an object or map shown as an icon, a script, a
// comment, a custom element) is content even without children.
bool IsBlankNode(const Element* e) {
  if (!e->isInline) return e->IsEmptyTextRun();
  return !e->selectionUnit && e->tagCode != tag_code::kComment &&
         e->tagCode != tag_code::kCustom;
}

// Whether the inline element was cut into pieces over lines: another element of the inline run
// around it shares its wrap group.
bool IsSplitOverLines(Element* e) {
  if (!e->isInline || e->GetWrapGroup() == 0) return false;
  std::vector<Element*> run;
  GetCurrentBlockChildren(e, run);
  for (Element* other : run) {
    if (other != e && other->GetWrapGroup() == e->GetWrapGroup()) return true;
  }
  return false;
}

// The grandparent must exist because it does the unwrapping. Custom parents are ruled out here,
// since IsBlankSubtree is told to skip the parent itself.
bool HoldsInBlankInline(const Element* e) {
  const Element* parent = e->parent;
  return e->text.IsEmpty() && parent && parent->parent && parent->isInline &&
         parent->tagCode != tag_code::kCustom && IsBlankSubtree(parent, false);
}

Element* FindTextRun(Element* top, bool last) {
  Element* found = nullptr;
  for (Element* e = top; e; e = NextInSubtree(e, top)) {
    if (e->tagCode != tag_code::kText) continue;
    found = e;
    if (!last) break;
  }
  return found;
}

}  // namespace

bool IsBlankSubtree(const Element* element, bool includeSelf) {
  if (!element) return false;
  if (includeSelf && !IsBlankNode(element)) return false;
  auto* top = const_cast<Element*>(element);
  for (Element* e = NextInSubtree(top, top); e; e = NextInSubtree(e, top)) {
    if (!IsBlankNode(e)) return false;
  }
  return true;
}

bool RemoveBlankSiblings(Element* element) {
  if (!element || !element->parent) return false;
  Element* parent = element->parent;
  bool removed = false;
  for (bool forward : {false, true}) {
    // Read afresh from the element each time, as RemoveChild has just destroyed the last one; the
    // first sibling with content ends that direction.
    while (Element* s = forward ? element->nextSibling : element->prevSibling) {
      if (!IsBlankSubtree(s, true)) break;
      parent->RemoveChild(s->GetID(), TRUE, FALSE);
      removed = true;
    }
  }
  return removed;
}

bool RemoveEmptyInline(Element* element, int move) {
  if (!element) return false;
  if (!HoldsInBlankInline(element)) return RemoveBlankSiblings(element);
  bool unwrapped = false;
  while (HoldsInBlankInline(element)) {
    Element* parent = element->parent;
    bool labelled =
        !parent->Extra().markerLabel.IsEmpty() || dynamic_cast<CCustomElement*>(parent) != nullptr;
    // A whole labelled parent stops the climb. Met first, it leaves tree and caret alone; met
    // after an unwrap, it keeps the blank siblings, but the caret can still move.
    if (labelled && !IsSplitOverLines(parent)) {
      if (!unwrapped) return false;
      break;
    }
    // The parent is deleted but its children move up, so the element survives and its next
    // ancestor is tested.
    parent->parent->UnwrapChild(parent->GetID());
    unwrapped = true;
  }
  if (!HoldsInBlankInline(element)) RemoveBlankSiblings(element);
  Element* target = nullptr;
  if (move == 1 && element->prevSibling) target = FindTextRun(element->prevSibling, true);
  if (move == 2 && element->nextSibling) target = FindTextRun(element->nextSibling, false);
  if (target) {
    // With "abc" before the element, move 1 gives offset 3.
    target->caretOffset = move == 1 ? target->text.GetLength() : 0;
    SetCaretElement(target);
  }
  return true;
}

void SetCaretElement(Element* element) {
  if (!element) return;
  Element* top = element->root ? element->root : element;
  top->MakeCurrent(element);
}
