// The caret moves the document makes itself: Home and End on the visual line, paragraph steps
// with Ctrl+Up and Ctrl+Down, and Up and Down to the nearest caret place in the goal column.
// None of them changes the document.
#include <algorithm>
#include <vector>

#include "editing/document/document.h"
#include "layout/kinds/table_kinds.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"

namespace {

using namespace tag_code;

// The band of the caret's line: from the caret's top to 5 pixels below its bottom, from x 0.
constexpr LONG kBandBelow = 5;
constexpr LONG kBandWidth = 100000;

bool IsTextRun(const Element* e) { return e && e->tagCode == kText; }

Element* EnclosingCell(const Element* e) {
  for (Element* a = e ? e->parent : nullptr; a; a = a->parent) {
    if (a->isCell) return a;
  }
  return nullptr;
}

RECT DocumentRect(Element* e) {
  RECT r = e->box;
  e->ToAbsoluteRect(r);
  return r;
}

bool HoldsTextRun(Element* e) { return IsTextRun(e) || e->GetFirstOrLastTextRun(TRUE); }

// The table's cells and captions in reading order (captions first, then row by row).
std::vector<Element*> CellsInReadingOrder(Element* table) {
  std::vector<Element*> cells;
  for (Element* e = NextInSubtree(table, table); e; e = NextInSubtree(e, table)) {
    if (e->tagCode == kTable) {
      e = NextInSubtreeSkippingChildren(e, table);
      if (!e) break;
    }
    if (e->tagCode == kCaption) cells.push_back(e);
  }
  for (Element* e = NextInSubtree(table, table); e;) {
    if (e->tagCode == kTable) {
      e = NextInSubtreeSkippingChildren(e, table);
      continue;
    }
    if (e->isCell) {
      cells.push_back(e);
      e = NextInSubtreeSkippingChildren(e, table);
      continue;
    }
    e = NextInSubtree(e, table);
  }
  return cells;
}

}  // namespace

BOOL DOCUMENT::MoveHomeOrEnd(const KeyInput& key) {
  Element* caret = IsValidElement(cursorElement);
  const bool home = key.IsPlain(VK_HOME);
  if (caret->containerKind && caret->tagCode == kHr) {
    caret->caretOffset = home ? 0 : 1;
    return EndCaretMove();
  }
  UpdateCaret();
  const LONG top = caretPoint.y - caretHeight + 1, bottom = caretPoint.y + kBandBelow;
  const LONG caretX = caretPoint.x;
  const LONG caretOffset = caret->caretOffset;
  auto edge = [&](Element* run) { return home ? 0 : run->text.GetLength(); };
  Element* accepted = nullptr;
  Element* at = caret;
  for (bool first = true;; first = false) {
    if (IsTextRun(at)) {
      at->caretOffset = edge(at);
      POINT p{};
      at->GetCaretPos(p, -1);
      const bool inBand = p.y >= top && p.y <= bottom && p.x >= 0 && p.x <= kBandWidth;
      if (!inBand || (home ? p.x > caretX : p.x < caretX)) break;
      accepted = at;
    }
    Element* next = at->FindCaretTarget(at->GetID(), (home ? 0 : 1) + (first ? 0 : 2));
    if (!next || next == at) break;
    at = next;
  }
  // Within a cell the caret stays in it.
  Element* cell = EnclosingCell(caret);
  if (cell && accepted && EnclosingCell(accepted) != cell) accepted = nullptr;
  if (cell && !accepted) accepted = cell->GetFirstOrLastTextRun(home);
  if (!accepted) {
    caret->caretOffset = caretOffset;
    return EndCaretMove();
  }
  cursorElement = accepted;
  accepted->caretOffset = edge(accepted);
  return EndCaretMove();
}

BOOL DOCUMENT::MoveByParagraph(const KeyInput& key) {
  Element* caret = IsValidElement(cursorElement);
  const bool up = key.IsPlain(VK_UP);
  Element* block = caret->GetParentBlock();
  if (!block) return FALSE;
  Element* target = nullptr;
  if (up && caret->caretOffset != 0) {
    target = block;
  } else {
    Element* e = caret;
    Element* reached = nullptr;
    for (;;) {
      Element* b = nullptr;
      if (up) {
        if (!e->IsAtBlockStart(&b, TRUE, TRUE)) break;
      } else {
        b = e->IsLastElementInBlock(TRUE, TRUE);
      }
      if (!b || b == root) break;
      if (b->isCell || b->tagCode == kCaption) {
        // From a cell to the cell before (after) it in reading order; past the first or last
        // one the caret leaves the table.
        CTableElement* table = GetEnclosingTable(b);
        std::vector<Element*> cells = CellsInReadingOrder(table);
        auto it = std::find(cells.begin(), cells.end(), b);
        if (it != cells.end() && up && it != cells.begin()) {
          target = *(it - 1);
        } else if (it != cells.end() && !up && it + 1 != cells.end()) {
          target = *(it + 1);
        } else {
          e = table;
          reached = table;
          continue;
        }
        break;
      }
      e = b;
      reached = b;
    }
    if (!target) {
      Element* from = reached ? reached : e;
      if (!from->isBlock) {
        target = from->GetParentBlock();
      } else {
        for (Element* s = up ? from->prevSibling : from->nextSibling; s && !target;
             s = up ? s->prevSibling : s->nextSibling) {
          if (HoldsTextRun(s)) target = s;
        }
      }
    }
  }
  if (!target) return EndCaretMove();
  // Into the last (first) block inside that holds a text run, as deep as blocks nest.
  for (bool deeper = true; deeper;) {
    deeper = false;
    for (Element* c = up ? target->lastChild : target->firstChild; c;
         c = up ? c->prevSibling : c->nextSibling) {
      if (c->isBlock && HoldsTextRun(c)) {
        target = c;
        deeper = true;
        break;
      }
    }
  }
  Element* run = IsTextRun(target) ? target : target->GetFirstOrLastTextRun(TRUE);
  if (!run) return EndCaretMove();
  cursorElement = run;
  run->caretOffset = 0;
  return EndCaretMove();
}

BOOL DOCUMENT::MoveUpOrDown(const KeyInput& key) {
  Element* caret = IsValidElement(cursorElement);
  const bool up = key.IsPlain(VK_UP);
  if (caret->containerKind) return FALSE;
  UpdateCaret();
  const bool noGoal = lastDragPoint.x == -1 && lastDragPoint.y == -1;
  POINT goal = noGoal ? caretPoint : lastDragPoint;
  goal.y = caretPoint.y;
  if (up) goal.y -= 1;
  POINT best{-1, -1};
  Element* found = nullptr;
  if (Element* cell = EnclosingCell(caret)) {
    // Inside the cell first, then into the cell above (below) in the same column.
    cell->FindNearElement(goal.x, goal.y, up ? 1 : 2, best, found, caret->GetID(), TRUE, caret);
    if (!found) {
      auto* td = dynamic_cast<CTDElement*>(cell);
      int row = 0, column = 0;
      Element* neighbour = td && td->GetPosition(row, column)
                               ? td->GetCellAt(row + (up ? -1 : 1), column)
                               : nullptr;
      if (neighbour) {
        RECT r = DocumentRect(neighbour);
        POINT to{std::clamp(goal.x, r.left + 1, std::max(r.left + 1, r.right - 1)),
                 up ? r.bottom - 1 : r.top + 1};
        SetCursorFromPoint(to.x, to.y, 1);
        UpdateCaret();
        lastDragPoint = POINT{goal.x, caretPoint.y};
        Refresh();
        return TRUE;
      }
      if (CTableElement* table = GetEnclosingTable(cell)) {
        RECT r = DocumentRect(table);
        goal.y = up ? r.top - 1 : r.bottom;
      }
    }
  }
  if (!found) root->FindNearElement(goal.x, goal.y, up ? 1 : 2, best, found, caret->GetID(), TRUE,
                                    caret);
  if (!found) {
    if (!key.shift) return FALSE;
    KeyInput edge = key;
    edge.virtualKey = up ? VK_HOME : VK_END;
    return MoveHomeOrEnd(edge);
  }
  POINT point{};
  LONG height = 0;
  BOOL changed = FALSE;
  const BOOL taken = found->OnClick(best.x, best.y, point, height, changed);
  caretVisible = taken;
  if (taken) {
    caretHeight = height;
    caretPoint = point;
    cursorElement = found;
    caretOn = TRUE;
  }
  // The goal column stays; only the row follows the caret.
  lastDragPoint = POINT{goal.x, caretPoint.y};
  Refresh();
  return TRUE;
}
