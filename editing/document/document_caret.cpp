// The document's caret: where it stands, how it stays on a live element, and how it is placed
// at a point or found again after the element under it went.
#include "editing/document/document.h"
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "foundation/localization.h"
#include "layout/kinds/element_factory.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_edits.h"
#include "layout/tree/tree_walk.h"

namespace {

// The walk starts past root, so root is never the answer; each later match replaces the one before
// it. Null when nothing below root has a containerKind.
Element* LastObjectLike(Element* root) {
  Element* found = nullptr;
  for (Element* e = NextInSubtree(root, root); e; e = NextInSubtree(e, root)) {
    if (e->containerKind) found = e;
  }
  return found;
}

// A new paragraph with an empty text run at the end of the body; the run, or null.
Element* AppendParagraph(Element* body) {
  Element* run = nullptr;
  Element* p = NewParagraphHolding(body, run);
  // Until AppendChild succeeds the paragraph belongs to this function, which therefore deletes it
  // on failure; the run must not be returned then.
  if (!p || !body->AppendChild(p)) {
    delete p;
    return nullptr;
  }
  p->StyleChanged(1);
  return run;
}

}  // namespace

Element* DOCUMENT::IsValidElement(const Element* element) const {
  // The registry is asked about the address before anything is read through it, so a pointer kept
  // to an element since destroyed gives null.
  return element && registry.Contains(element) ? const_cast<Element*>(element) : nullptr;
}

Element* DOCUMENT::CaretInTree() const {
  Element* caret = IsValidElement(cursorElement);
  if (!caret || !root) return nullptr;
  // Being registered is not enough: an element in a branch cut from the tree still exists. Each
  // link up to root must therefore hold; root itself passes without a step.
  for (const Element* e = caret; e != root; e = e->parent) {
    if (!e->parent || !e->IsLinked()) return nullptr;
  }
  return caret;
}

CString DOCUMENT::Localized(const char* key, const char* defaultText) const {
  const Localization* table = owner ? owner->localization : nullptr;
  return table ? table->GetString(key, defaultText) : CString(defaultText);
}

void DOCUMENT::UpdateCaret() {
  // With no live caret element the old caretPoint stays, and ValidateKeyCursor uses it to place
  // the caret again.
  Element* caret = IsValidElement(cursorElement);
  if (!caret) return;
  Guarded("DOCUMENT::UpdateCaret", [&] {
    caretHeight = caret->GetCaretHeight();
    caretColor = caret->GetCaretColor();
    caret->GetCaretPos(caretPoint, -1);
  }, ReportException);
}

// A null element keeps the present caret element and sets only the offset; a negative offset
// leaves the element's own offset as it is.
BOOL DOCUMENT::ChangeCursorElement(Element* element, LONG offset) {
  if (element && IsValidElement(element)) cursorElement = element;
  if (Element* caret = IsValidElement(cursorElement); caret && offset >= 0)
    caret->caretOffset = offset;
  caretOn = TRUE;
  UpdateCaret();
  return TRUE;
}

BOOL DOCUMENT::ValidateKeyCursor() {
  if (!CaretInTree()) SetCursorFromPoint(caretPoint.x, caretPoint.y, 1);
  return TRUE;
}

// TRUE only when a paragraph had to be added, so FALSE also covers a caret that was merely moved
// to existing content.
BOOL DOCUMENT::ResetCursorAfterRemoval() {
  if (!root || CaretInTree()) return FALSE;
  return Guarded("DOCUMENT::ResetCursorAfterRemoval", FALSE, [&]() -> BOOL {
    BOOL made = FALSE;
    Element* caret = root->GetFirstOrLastTextRun(TRUE);
    if (!caret) caret = LastObjectLike(root);
    if (!caret) {
      // This must come before the edit: snapshots still pending are written from the document as
      // it stands.
      WillModify();
      caret = AppendParagraph(root);
      made = caret != nullptr;
    }
    if (!caret) return FALSE;
    caret->caretOffset = 0;
    cursorElement = caret;
    caretVisible = caretOn = TRUE;
    return made;
  }, ReportException);
}

// The answer is FALSE on every path; the effect is in cursorElement, set only when the caret is
// lost and no selection is active.
BOOL DOCUMENT::ActionBeforeInsertText() {
  if (!root || CaretInTree() || selectionActive) return FALSE;
  Guarded("DOCUMENT::ActionBeforeInsertText", [&] {
    Element* caret = root->GetFirstOrLastTextRun(TRUE);
    if (!caret) {
      WillModify();
      caret = AppendParagraph(root);
      if (caret) caret->parent->LayoutWithDocumentDC();
    }
    if (caret) cursorElement = caret;
  }, ReportException);
  return FALSE;
}

void DOCUMENT::AddPToFirstTextInBody(BOOL anyPosition) {
  Element* run = CaretInTree();
  if (!run || run->tagCode != tag_code::kText || !run->parent || run->parent != root) return;
  if (!anyPosition && root->firstChild != run) return;
  Guarded("DOCUMENT::AddPToFirstTextInBody", [&] {
    WillModify();
    Element* p = CreateElement("p", run->creationContext, root, owner);
    // The paragraph goes in directly before the run, so the run is its next sibling and the second
    // loop below moves it in first.
    if (!p || !root->InsertChild(p, run->GetID(), FALSE)) {
      delete p;
      return;
    }
    p->InheritStyle(root, 1);
    // The inline siblings before the run (back to a block, or a custom element holding one)
    // and after it (up to a block) go with it.
    auto endsLine = [](const Element* e) {
      return e->isBlock || (e->tagCode == tag_code::kCustom && e->firstChild &&
                            !e->isInline);
    };
    while (Element* before = p->prevSibling) {
      if (endsLine(before)) break;
      root->UnlinkChild(before);
      // Each sibling goes in at the front, which keeps the order: with A, B before the run, B
      // moves first and A then lands ahead of it.
      p->InsertChild(before, 0, FALSE);
    }
    while (Element* after = p->nextSibling) {
      if (endsLine(after)) break;
      root->UnlinkChild(after);
      p->InsertChild(after, 0, TRUE);
    }
    RestyleInList(p);
    Reformat(0, nullptr);
  }, ReportException);
}

BOOL DOCUMENT::SetCursorFromPoint(LONG x, LONG y, int mode) {
  if (!root || (mode != 0 && mode != 1)) return FALSE;
  return Guarded("DOCUMENT::SetCursorFromPoint", FALSE, [&]() -> BOOL {
    // Mode 0 prefers the element under the mouse if it still exists; mode 1 goes by the
    // coordinates alone.
    Element* hit = mode == 0 ? IsValidElement(hoverElement) : nullptr;
    if (!hit) hit = root->ElementFromPoint(x, y);
    POINT point{};
    LONG height = 0;
    BOOL changed = FALSE;
    BOOL taken = hit && hit->OnClick(x, y, point, height, changed);
    if (!taken) {
      POINT best{-1, -1};
      Element* near = nullptr;
      root->FindNearElement(x, y, 0, best, near, 0, TRUE, nullptr);
      hit = near;
      // The nearest element is asked with the point found on it, since x, y itself was not
      // accepted.
      taken = near && near->OnClick(best.x, best.y, point, height, changed);
    }
    caretVisible = taken;
    if (!taken) {
      // The caret element is given up, but caretPoint and caretHeight keep their values, because
      // the attempt wrote to locals.
      cursorElement = nullptr;
      return FALSE;
    }
    cursorElement = hit;
    caretPoint = point;
    caretHeight = height;
    caretOn = TRUE;
    return TRUE;
  }, ReportException);
}

void DOCUMENT::SetAnchorPoint(LONG x, LONG y) {
  pressPoint = lastDragPoint = POINT{x, y};
  dragElement = nullptr;
}

