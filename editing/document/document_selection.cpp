// The document's selection: marking it between two caret positions (a cell selection when the
// ends lie in two cells of one table), deleting it, collapsing it, and the questions commands
// and the toolbar ask of it.
#include <algorithm>
#include <vector>

#include "editing/document/document.h"
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "foundation/services/control_services.h"
#include "layout/kinds/element_factory.h"
#include "layout/kinds/table_kinds.h"
#include "layout/kinds/text_run.h"
#include "layout/tree/element.h"
#include "layout/tree/selection_marks.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"

namespace {

using namespace tag_code;

// Selection lives in two places: marks on the elements themselves, and document fields that say
// whether a selection is active and whether it is made of cells. ProcessSelection sets both from a
// drag, and ClearSelection resets both. The other methods walk the tree for marked elements in
// document order, so the first and last found are the selection's ends. DeleteSelection builds on
// this: it records what it needs, removes content, then finds the caret a live element and
// reformats.
constexpr int kOrderedListButton = 6;
constexpr int kUnorderedListButton = 7;
constexpr int kUndoBlockquoteButton = 8;

bool IsTextRun(const Element* e) { return e && e->tagCode == kText; }

// Both marks must reach the ends of the text: for a run of four characters, 0 to 4 is whole and 1
// to 4 is not. A selected empty run marked 0 to 0 counts as whole.
bool IsWhollySelectedRun(const Element* e) {
  return IsTextRun(e) && e->selected && e->selectionStart <= 0 &&
         e->selectionEnd >= e->text.GetLength();
}

// A parent comes before its children here. DeleteSelection relies on this order when it takes
// front() and back() as the two ends.
void SelectedElements(Element* root, std::vector<Element*>& list) {
  for (Element* e = root; e; e = NextInSubtree(e, root)) {
    if (e->selected) list.push_back(e);
  }
}

// The br that ends the line before the element: through previous siblings, and up through a
// parent the element starts, to the block; null when a block comes first.
Element* LineBreakBefore(Element* e) {
  // Inline siblings are passed over but not searched inside. With a br, the text "ab" and then a
  // bold "cd", the walk from "cd" climbs to the bold element, passes "ab" and returns the br.
  for (Element* at = e; at && !at->isBlock; at = at->parent) {
    for (Element* s = at->prevSibling; s; s = s->prevSibling) {
      if (s->tagCode == kBr) return s;
      if (s->isBlock) return nullptr;
    }
  }
  return nullptr;
}

// The search begins at the parent, so a cell passed in yields the cell around its table, or null,
// and not itself.
Element* EnclosingCell(const Element* e) {
  for (Element* a = e ? e->parent : nullptr; a; a = a->parent) {
    if (a->isCell) return a;
  }
  return nullptr;
}

// Strict: equal counts give false. ProcessSelection compares x instead when both ends are the same
// element.
bool DocumentOrderBefore(Element* root, const Element* a, const Element* b) {
  int ca = 0, cb = 0;
  root->CountUntil(ca, a->GetID());
  root->CountUntil(cb, b->GetID());
  return ca < cb;
}

}  // namespace

void DOCUMENT::ProcessSelection(Element* start, LONG startX, LONG startY, Element* end, LONG endX,
                                LONG endY) {
  if (!root || !IsValidElement(start) || !IsValidElement(end)) return;
  Guarded("DOCUMENT::ProcessSelection", [&] {
    // 1. The direction of the drag.
    const BOOL backward = start == end ? endX < startX : DocumentOrderBefore(root, end, start);
    // 2. Everything between the two ends.
    std::vector<Element*> cells;
    BOOL inRange = FALSE;
    root->MarkSelection(start->GetID(), startX, startY, end->GetID(), endX, endY, inRange,
                        backward, &cells);
    // 3. Ends in two or more cells of one table make a cell selection.
    std::vector<CTableElement*> tables;
    // Collects each table once, since the reported cells may belong to several tables, for example
    // when one is nested in another.
    for (Element* cell : cells) {
      CTableElement* table = GetEnclosingTable(cell);
      if (table && std::find(tables.begin(), tables.end(), table) == tables.end())
        tables.push_back(table);
    }
    for (CTableElement* table : tables) {
      std::vector<Element*> group;
      for (Element* cell : cells) {
        if (GetEnclosingTable(cell) == table) group.push_back(cell);
      }
      table->ResetChangedFlags();
      // A drag that stays inside one cell gives a group of one and remains an ordinary text
      // selection.
      if (group.size() < 2) {
        cellSelectionCount = cellSelectionMode = 0;
        continue;
      }
      for (Element* cell : group) {
        cell->SetSelected(TRUE);
        cell->cellSelected = TRUE;
      }
      cellSelectionCount = static_cast<int>(group.size());
      cellSelectionMode = 1;
      cellSelectionTable = table;
    }
    // 4. What is selected now.
    std::vector<Element*> selected;
    root->GetAllChildren(selected, 0, TRUE, 0, 2);
    // A lone empty run has no text to highlight, so it is not treated as a selection and its mark
    // is cleared further down.
    const bool onlyAnEmptyRun = selected.size() == 1 && selected[0]->IsEmptyTextRun();
    if (!selected.empty() && !onlyAnEmptyRun) {
      // Set before UpdateListButtons, because DisplayTabStyle, called from there, reads this flag
      // to choose between the selection and the caret.
      selectionActive = TRUE;
      caretVisible = FALSE;
      UpdateListButtons();
      Reformat(2, nullptr);
      Refresh();
      return;
    }
    root->ClearSelection(FALSE);
    if (onlyAnEmptyRun) return;
    selectionActive = FALSE;
    Reformat(0, nullptr);
    Refresh();
  }, ReportException);
}

// Puts the caret at the start or end of the selection and returns its element, or null when
// nothing suitable is selected. Text takes precedence over images and rules wherever they stand:
// for an image followed by a run marked 1 to 3, the start is offset 1 in that run and the end is
// offset 3.
Element* DOCUMENT::SetPositionToFirstSel(BOOL start) {
  if (!root) return nullptr;
  return Guarded("DOCUMENT::SetPositionToFirstSel", static_cast<Element*>(nullptr),
                 [&]() -> Element* {
    Element* run = nullptr;
    Element* object = nullptr;
    for (Element* e = root; e; e = NextInSubtree(e, root)) {
      if (!e->selected) continue;
      if (IsTextRun(e)) {
        // For the start the first run found is kept; for the end each later run replaces it, which
        // leaves the last.
        if (!run || !start) run = e;
      } else if ((e->tagCode == kImg || e->tagCode == kHr) && (!object || !start)) {
        object = e;
      }
    }
    if (run) {
      cursorElement = run;
      run->caretOffset = start ? run->selectionStart : run->selectionEnd;
      UpdateCaret();
      // Done after UpdateCaret so that caretPoint belongs to the new position. MoveUpOrDown later
      // takes its goal column from lastDragPoint.
      pressPoint = lastDragPoint = caretPoint;
      return run;
    }
    if (!object) return nullptr;
    // With no text selected, the caret place is looked for from the image or rule, direction 0 for
    // the start and 1 for the end. If there is none, the caret stays where it was.
    Element* target = object->FindCaretTarget(object->GetID(), start ? 0 : 1);
    if (target) {
      cursorElement = target;
      UpdateCaret();
    }
    return target;
  }, ReportException);
}

void DOCUMENT::ClearSelection() {
  // cellSelectionMode is an argument here, so it must be read before it is zeroed below.
  if (root && selectionActive) root->ClearSelection(cellSelectionMode != 0);
  selectionActive = FALSE;
  cellSelectionMode = cellSelectionCount = 0;
  cellSelectionTable = nullptr;
}

// Everything that depends on the old tree (fallback caret, end blocks, line break, cells) is
// gathered before the removal. Afterwards those pointers may be dead, so each passes
// IsValidElement before it is used. Having nothing selected still returns TRUE.
BOOL DOCUMENT::DeleteSelection(BOOL deleteKey) {
  if (!root) return FALSE;
  return Guarded("DOCUMENT::DeleteSelection", FALSE, [&]() -> BOOL {
    // 1. Where the caret can go should the selection's start not survive.
    Element* fallback = nullptr;
    if (Element* caret = IsValidElement(cursorElement)) {
      // Tries direction 0 first and then 1. Wholly selected runs and other selected elements are
      // skipped because they are about to go; a partly selected run will do, since some of its
      // text stays.
      for (int forward = 0; forward < 2 && !fallback; ++forward) {
        Element* t = caret->FindCaretTarget(caret->GetID(), forward);
        while (t && (IsWhollySelectedRun(t) || (!IsTextRun(t) && t->selected)))
          t = t->FindCaretTarget(t->GetID(), forward + 2);
        fallback = t;
      }
    }
    // 2. The caret to the start of the selection (an image or rule in a cell: to its end
    // unless it is all the document holds).
    std::vector<Element*> selected;
    SelectedElements(root, selected);
    Element* first = selected.empty() ? nullptr : selected.front();
    bool toStart = true;
    if (first && (first->tagCode == kImg || first->tagCode == kHr) && EnclosingCell(first))
      toStart = selected.size() == 1 && root->childCount == 1;
    Element* target = SetPositionToFirstSel(toStart);
    // 3.
    if (selected.empty()) {
      // Leaves before WillModify, as nothing in the document changes.
      selectionActive = FALSE;
      return TRUE;
    }
    WillModify();
    // 4. The cells the deletion reaches into.
    std::vector<Element*> cells;
    // Filled for deleteKey only, so otherwise the unwrapping in step 8 has nothing to do. Selected
    // table parts are passed over; what counts is content inside a cell.
    if (deleteKey) {
      for (Element* e : selected) {
        if (e->isTablePart) continue;
        Element* cell = EnclosingCell(e);
        if (cell && std::find(cells.begin(), cells.end(), cell) == cells.end())
          cells.push_back(cell);
      }
    }
    // 5. The line break before the selection, and the blocks at its two ends.
    Element* lineBreak = LineBreakBefore(first);
    // Read now because the removal in step 6 may take the selected elements away.
    Element* firstBlock = first->GetParentBlock();
    Element* lastBlock = selected.back()->GetParentBlock();
    // 6.
    root->RemoveEmptyContent();
    // 7. The caret on a live element.
    if (IsValidElement(target) && target->IsLinked()) {
      // The document has been emptied, so a new element is made to hold the caret. Once
      // AppendChild succeeds the tree owns it; on failure it is deleted here.
      if (!root->firstChild) {
        if (Element* run = CreateElement("", root->creationContext, root, owner)) {
          if (root->AppendChild(run)) cursorElement = run;
          else delete run;
        }
      } else if (lineBreak && IsValidElement(lineBreak) && !IsValidElement(first)) {
        // The selection's first element is gone but the br before it survives. A new element
        // beside that br keeps the caret on the line that was emptied.
        if (Element* run = CreateElement("", root->creationContext, root, owner)) {
          if (lineBreak->parent->InsertChild(run, lineBreak->GetID(), TRUE)) {
            // Needs run->parent, so it comes after the insertion.
            run->InheritStyle(run->parent, 1);
            cursorElement = run;
          } else {
            delete run;
          }
        }
      }
    } else if (IsValidElement(fallback) && fallback->IsLinked()) {
      cursorElement = fallback;
    }
    // Last resort when neither the target nor the fallback gave a linked element. The pointer is
    // cleared first so that nothing goes on using a removed element.
    if (!IsValidElement(cursorElement) || !cursorElement->IsLinked()) {
      cursorElement = nullptr;
      ResetCursorAfterRemoval();
    }
    // A selection from inside one block to inside another joins the two, as Delete at the
    // end of the first would.
    Element* caret = IsValidElement(cursorElement);
    // Joins only if both blocks survived and the caret stands at the very end of the first.
    // Selecting from after "ab" in "abcd" to before "gh" in "efgh" leaves the caret at offset 2 of
    // "ab", and "gh" is drawn up to it. If the last block was removed there is nothing to join.
    if (IsTextRun(caret) && firstBlock != lastBlock && IsValidElement(firstBlock) &&
        IsValidElement(lastBlock) && lastBlock->IsLinked() &&
        caret->GetParentBlock() == firstBlock &&
        caret->caretOffset >= caret->text.GetLength() &&
        caret->IsLastElementInBlock(TRUE, FALSE)) {
      Element* next = nullptr;
      static_cast<Text*>(caret)->CutAndCombine(next, 1);
    }
    // 8.
    selectionActive = mouseTracking = FALSE;
    for (Element* cell : cells) {
      // A childCount of 1 also guarantees that firstChild is not null when its tag is read.
      if (!IsValidElement(cell) || cell->childCount != 1 || cell->firstChild->tagCode != kP)
        continue;
      // A paragraph with attributes stays, since unwrapping would lose them.
      if (cell->firstChild->GetAttributeCount() == 0) cell->UnwrapChild(cell->firstChild->GetID());
    }
    // 9.
    Reformat(0, nullptr);
    caretVisible = TRUE;
    UpdateCaret();
    return TRUE;
  }, ReportException);
}

// Returns an ancestor with the given tag that encloses every selected element, provided no text
// run is selected only in part. Unselected content under that ancestor is not looked at.
Element* DOCUMENT::GetWhollySelectedAncestor(LONG code) {
  if (!root) return nullptr;
  std::vector<Element*> selected;
  SelectedElements(root, selected);
  if (selected.empty()) return nullptr;
  for (Element* e : selected) {
    if (IsTextRun(e) && !IsWhollySelectedRun(e)) return nullptr;
  }
  // Only the ancestor found for the first element is tried; if another selected element lies
  // outside it, the result is null.
  Element* ancestor = selected.front()->FindAncestorByTag(code);
  if (!ancestor) return nullptr;
  for (Element* e : selected) {
    if (!e->IsDescendantOf(ancestor)) return nullptr;
  }
  return ancestor;
}

// Climbs to the nearest block enclosing the whole selection and appends those of its children that
// are selected or hold a selection. The result counts the children that are or contain a block,
// with a minimum of 1: three paragraphs in a div give 3, two runs in one paragraph give 1 with two
// list entries.
int DOCUMENT::GetSelectedSiblings(std::vector<Element*>& list) {
  if (!root) return 0;
  std::vector<Element*> selected;
  SelectedElements(root, selected);
  if (selected.empty()) return 0;
  Element* block = selected.front()->GetParentBlock();
  auto holdsAll = [&](const Element* b) {
    return std::all_of(selected.begin(), selected.end(),
                       [&](const Element* e) { return e->IsDescendantOf(b); });
  };
  while (block && !holdsAll(block)) block = block->GetParentBlock();
  if (!block) return 0;
  int blocks = 0;
  for (Element* c = block->firstChild; c; c = c->nextSibling) {
    if (!c->selected && !c->HasSelection()) continue;
    list.push_back(c);
    // Looks at any depth, so an inline child wrapped around a block counts too.
    bool holdsBlock = c->isBlock;
    for (Element* d = NextInSubtree(c, c); d && !holdsBlock; d = NextInSubtree(d, c))
      holdsBlock = d->isBlock;
    if (holdsBlock) ++blocks;
  }
  if (list.empty()) return 0;
  return blocks > 0 ? blocks : 1;
}

void DOCUMENT::ReunionElements(std::vector<Element*>& list) {
  if (root) root->ReunionElements(list);
}

// Mode 1 trims the front, 2 the back and 0 both. Only list entries go; the elements stay in the
// tree. Empty runs between other entries are kept.
void DOCUMENT::TrimEmptyElement(std::vector<Element*>& list, int mode) {
  if (mode == 0 || mode == 1) {
    while (!list.empty() && list.front()->IsEmptyTextRun()) list.erase(list.begin());
  }
  if (mode == 0 || mode == 2) {
    while (!list.empty() && list.back()->IsEmptyTextRun()) list.pop_back();
  }
}

// Gives 0 when there is no owner or control, so callers need not check for a host first.
int DOCUMENT::CheckToolbarButton(int kind, UINT command, BOOL state, BOOL byKind) {
  ControlServices* control = owner ? owner->control : nullptr;
  return control ? control->CheckToolbarButton(kind, command, state, byKind) : 0;
}

int DOCUMENT::EnableToolbarButton(int kind, UINT command, BOOL state, BOOL byKind) {
  ControlServices* control = owner ? owner->control : nullptr;
  return control ? control->EnableToolbarButton(kind, command, state, byKind) : 0;
}

int DOCUMENT::UpdateListButtons() {
  if (!root) return 0;
  // A side effect on the caret: a caller that wants it shown must set caretVisible again
  // afterwards.
  caretVisible = FALSE;
  // Both buttons are released first, so one left pressed by an earlier selection does not stay so.
  CheckToolbarButton(kOrderedListButton, 0, FALSE, TRUE);
  CheckToolbarButton(kUnorderedListButton, 0, FALSE, TRUE);
  if (root->GetSelectionFormatState(kOl)) CheckToolbarButton(kOrderedListButton, 0, TRUE, TRUE);
  if (root->GetSelectionFormatState(kUl))
    CheckToolbarButton(kUnorderedListButton, 0, TRUE, TRUE);
  DisplayTabStyle();
  return 1;
}

void DOCUMENT::DisplayTabStyle() {
  if (!root) return;
  bool quoted = false;
  if (!selectionActive) {
    Element* caret = IsValidElement(cursorElement);
    quoted = caret && caret->FindAncestorByTag(kBlockquote);
  } else {
    // One selected element inside a blockquote is enough, and the walk stops there.
    for (Element* e = root; e && !quoted; e = NextInSubtree(e, root))
      quoted = e->selected && e->FindAncestorByTag(kBlockquote);
  }
  EnableToolbarButton(kUndoBlockquoteButton, 0, quoted, TRUE);
}
