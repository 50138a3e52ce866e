// Typing, inserting and moving between cells at the caret, for the commands of the window.
#include <vector>

#include "editing/document/document.h"
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "layout/kinds/element_factory.h"
#include "layout/kinds/table_kinds.h"
#include "layout/tree/element.h"
#include "layout/tree/empty_content.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_helpers.h"
#include "layout/tree/tree_walk.h"
#include "platform/dialogs/message_box.h"

namespace {

using namespace tag_code;

bool IsCellOrCaption(const Element* e) { return e->isCell || e->tagCode == kCaption; }

// Also true for an element with no children.
bool HoldsOnlyEmptyRuns(const Element* e) {
  for (Element* c = e->firstChild; c; c = c->nextSibling) {
    if (!c->IsEmptyTextRun()) return false;
  }
  return true;
}

// Only parents are tested, so an element whose parent is not inline is returned itself.
Element* OutermostInline(Element* e) {
  Element* top = e;
  while (top->parent && top->parent->isInline) top = top->parent;
  return top;
}

}  // namespace

// TRUE means that the caret stands in the tree or a run was just made for it. With warn the
// message appears whenever the caret is missing, even if create then supplies one.
BOOL DOCUMENT::CheckInsertPoint(BOOL create, BOOL warn) {
  if (!root) return FALSE;
  if (CaretInTree()) return TRUE;
  if (warn) {
    MessageBox(nullptr, Localized("message-box/insert-point-missing",
                                  "Please specify where to place it!").GetString(),
               Localized("message-box/title-insert-failed", "Insert operation failed!").GetString(),
               MB_OK | MB_ICONERROR);
  }
  // A run is made only in a body without real content; elsewhere the place would be a guess, so
  // the caller gets FALSE.
  if (!create || !HoldsOnlyEmptyRuns(root)) return FALSE;
  WillModify();
  Element* run = CreateElement("", root->creationContext, root, owner);
  if (!run || !root->AppendChild(run)) {
    delete run;
    return FALSE;
  }
  run->StyleChanged(2);
  run->NotifyParentLayout(2);
  cursorElement = run;
  return TRUE;
}

BOOL DOCUMENT::PrepareInsertPoint() {
  if (!CheckInsertPoint(TRUE, FALSE)) return FALSE;
  Element* caret = IsValidElement(cursorElement);
  // A caret on a container has no text to type into, so a text block is requested from it and its
  // run becomes the caret element.
  if (caret && caret->containerKind) {
    WillModify();
    if (Element* run = caret->InsertTextBlock()) cursorElement = run;
  }
  return CaretInTree() != nullptr;
}

void DOCUMENT::InsertText(const CString& text) {
  Guarded("DOCUMENT::InsertText", [&] {
    Element* caret = CaretInTree();
    if (!caret) return;
    WillModify();
    if (caret->containerKind) caret = caret->InsertTextBlock();
    if (!caret || caret->tagCode != kText) return;
    if (!caret->SetText(text.GetString())) return;
    // Only a run lying directly in the body needs the paragraph made below; any other already has
    // a holder.
    if (caret->parent != root) return;
    Element* p = CreateElement("p", caret->creationContext, root, owner);
    // The paragraph is placed next to the run first, and the run is then moved into it, so the
    // text keeps its place among the body's children.
    if (!p || !root->InsertChild(p, caret->GetID(), TRUE)) {
      delete p;
      return;
    }
    p->InheritStyle(root, 1);
    caret->MoveCurrentElementTo(p, 0, TRUE);
    p->StyleChanged(1);
  }, ReportException);
}

BOOL DOCUMENT::InsertLineBreak() {
  return Guarded("DOCUMENT::InsertLineBreak", FALSE, [&]() -> BOOL {
    Element* caret = CaretInTree();
    if (!caret || caret->tagCode != kText || !caret->parent) return FALSE;
    WillModify();
    // The line breaks with a br, outside the inline elements.
    caret->BreakElement(0, FALSE);
    Element* holder = caret->parent;
    Element* br = CreateElement("br", root->creationContext, root, owner);
    if (!br || !holder->InsertChild(br, caret->GetID(), TRUE)) {
      delete br;
      return FALSE;
    }
    br->InheritStyle(holder, 1);
    // For text in an i inside a b inside a p, holder is the i and the outermost inline is the b,
    // so the br ends up in the p.
    if (holder->isInline) br->MoveOutUntil(OutermostInline(holder), FALSE);
    // The caret is measured from the layout, so the new line must be laid out before UpdateCaret.
    Reformat(0, nullptr);
    UpdateCaret();
    Refresh();
    return TRUE;
  }, ReportException);
}

void DOCUMENT::EmulateReturnKey() {
  Guarded("Doc::EmulateReturnKey", [&] {
    Element* caret = CaretInTree();
    if (!caret) return;
    WillModify();
    if (caret->FindAncestorByTag(kCaption) && caret->parent) {
      // A caption holds lines: Enter breaks one with a br.
      InsertLineBreak();
      return;
    }
    KeyInput enter;
    enter.character = kCharEnter;
    Element* next = nullptr;
    // The element handles the key itself and may name another element in next to take the caret;
    // it is checked against the registry before use.
    if (!caret->OnKey(enter, TRUE, caretPoint, caretHeight, next, TRUE)) return;
    if (next && IsValidElement(next)) cursorElement = next;
    caretOn = TRUE;
    UpdateCaret();
    // The anchor points follow the caret, as after a caret move by key.
    pressPoint = lastDragPoint = caretPoint;
  }, ReportException);
}

// The markup goes in one of three ways: in place of a blank paragraph or heading, before a block
// whose start holds the caret, or at the caret. Only the last uses reference. Null when nothing
// could be inserted.
Element* DOCUMENT::InsertElementAtCursor(const CString& markup, Element* reference, BOOL block,
                                         BOOL after) {
  return Guarded("DOCUMENT::InsertElementAtCursor", static_cast<Element*>(nullptr),
                 [&]() -> Element* {
    if (!CheckInsertPoint(TRUE, FALSE)) return nullptr;
    WillModify();
    Element* caret = CaretInTree();
    if (caret->containerKind) {
      caret = caret->InsertTextBlock();
      if (!caret) return nullptr;
    }
    Element* inserted = nullptr;
    Element* around = block ? GetEnclosingHeadingOrParagraph(caret) : nullptr;
    Element* start = nullptr;
    if (around && IsBlankSubtree(around, false)) {
      inserted = caret->InsertTagText(markup, 0, after, FALSE, TRUE);
      // The insertion may itself have changed the tree, so the blank block is checked again before
      // it is deleted.
      if (inserted && IsValidElement(around) && around->parent) {
        // The caret must leave the block before the block is deleted; ResetCursorAfterRemoval then
        // finds it a new element.
        if (IsValidElement(cursorElement) && cursorElement->IsDescendantOf(around))
          cursorElement = nullptr;
        around->parent->DeleteElement(around);
      }
    } else if (around && caret->tagCode == kText && caret->caretOffset == 0 &&
               caret->IsAtBlockStart(&start, FALSE, FALSE) && start && start != root &&
               start->parent) {
      // With the caret at offset 0 at the block's start, the markup becomes a sibling before that
      // block, which need not be split.
      inserted = start->parent->InsertTagText(markup, start->GetID(), FALSE, FALSE, TRUE);
    } else {
      inserted = caret->InsertTagText(markup, reference ? reference->GetID() : 0, after, FALSE,
                                      block);
    }
    ResetCursorAfterRemoval();
    return inserted;
  }, ReportException);
}

// The cells are listed in the order the caret visits them, then the neighbour of cell in that list
// is taken.
void DOCUMENT::MoveCursorToNextCell(Element* cell, BOOL forward) {
  CTableElement* table = GetEnclosingTable(cell);
  if (!table || !IsValidElement(cell)) return;
  Guarded("Doc::MoveCursorToNextCell", [&] {
    std::vector<Element*> cells;
    if (table->Style().rtl) {
      for (Element* c = table->firstChild; c; c = c->nextSibling) {
        if (c->tagCode == kCaption) cells.push_back(c);
      }
      std::vector<Element*> rows;
      table->GetRows(rows);
      for (Element* row : rows) {
        // Right-to-left rows are read from their last child: A, B, C is visited as C, B, A.
        // Captions were listed before all rows.
        for (Element* c = row->lastChild; c; c = c->prevSibling) {
          if (c->isCell) cells.push_back(c);
        }
      }
    } else {
      for (Element* e = NextInSubtree(table, table); e; e = NextInSubtree(e, table)) {
        if (IsCellOrCaption(e)) cells.push_back(e);
      }
    }
    Element* target = nullptr;
    for (size_t i = 0; i < cells.size(); ++i) {
      // For cells a, b, c, going forward from b gives c; from c there is no target, and the caret
      // leaves the table.
      if (cells[i] != cell) continue;
      if (forward && i + 1 < cells.size()) target = cells[i + 1];
      if (!forward && i > 0) target = cells[i - 1];
      break;
    }
    if (target) {
      // A target without a text run leaves the caret where it is.
      if (Element* run = target->GetFirstOrLastTextRun(TRUE)) ChangeCursorElement(run, 0);
      return;
    }
    // Past the last (first) cell the caret leaves the table.
    for (Element* s = forward ? table->nextSibling : table->prevSibling; s;
         s = forward ? s->nextSibling : s->prevSibling) {
      // Going forward takes the first run at offset 0, going back the last run at its end.
      // Siblings without a run are passed over; if none has one, the caret stays.
      Element* run = s->tagCode == kText ? s : s->GetFirstOrLastTextRun(forward);
      if (!run) continue;
      ChangeCursorElement(run, forward ? 0 : run->text.GetLength());
      return;
    }
  }, ReportException);
}

void DOCUMENT::MoveCursorToFirstCell(Element* table) {
  // The registry check comes first because dynamic_cast reads the object.
  auto* t = dynamic_cast<CTableElement*>(IsValidElement(table));
  if (!t) return;
  // A caption counts as the first cell; otherwise row 0, column 0 is taken.
  Element* first = t->FindChildOfKind(kCaption);
  if (!first) first = t->GetCellFromPosition(0, 0);
  if (Element* run = first ? first->GetFirstOrLastTextRun(TRUE) : nullptr)
    ChangeCursorElement(run, 0);
}

void DOCUMENT::AlignCellsForRtl(Element* table) {
  auto* t = dynamic_cast<CTableElement*>(IsValidElement(table));
  if (!t) return;
  // The nearest dir of "rtl" or "ltr", from the table outwards, decides; other values are passed
  // over. The page's direction counts only when none is found, so an "ltr" on the table wins over
  // an rtl page.
  bool applies = rtlPage;
  for (Element* e = t; e; e = e->parent) {
    CString dir;
    if (!e->GetAttribute("dir", dir)) continue;
    if (dir.CompareNoCase("rtl") == 0) {
      applies = true;
      break;
    }
    if (dir.CompareNoCase("ltr") == 0) return;
  }
  if (!applies) return;
  // Reached only when the rows will be aligned, so a table that is left alone does not count as a
  // modification.
  WillModify();
  std::vector<Element*> rows;
  t->GetRows(rows);
  for (Element* row : rows) row->SetAttribute("align", "right");
}
