// The keys of an object-like element (an image, a table, a rule, a list, a div...), which holds
// the caret before or after itself as a whole. The text run has keys of its own.
#include "foundation/internal_error.h"
#include "layout/kinds/element_factory.h"
#include "layout/style/style_queries.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_edits.h"
#include "layout/tree/tree_helpers.h"

namespace {

void TakeCaret(Element* from, POINT& caretPoint, LONG& caretHeight) {
  from->GetCaretPos(caretPoint, -1);
  caretHeight = from->GetCaretHeight();
}

}  // namespace

void Element::InsertEmptyText(BOOL before) {
  if (!parent) return;
  Guarded(
      "Element::InsertEmptyText",
      [&] {
        Element* run = CreateElement("", creationContext, root, owner);
        if (!run) return;
        if (!parent->InsertChild(run, GetID(), before ? FALSE : TRUE)) {
          delete run;
          return;
        }
        run->StyleChanged(2);
      },
      ReportException);
}

BOOL Element::OnKey(const KeyInput& key, BOOL relayout, POINT& caretPoint, LONG& caretHeight,
                    Element*& newCurrent, BOOL noRelayout) {
  if (!IsObjectLike() || !parent) return FALSE;
  Element* const currentBefore = GetCurrentElement();
  Element* changedFrom = nullptr;  // the child of the parent the layout starts again from
  if (key.IsPlain(VK_LEFT) || key.IsPlain(VK_RIGHT)) {
    Element* target = FindCaretTarget(GetID(), key.IsPlain(VK_RIGHT) ? 1 : 0);
    if (!target) return FALSE;
    newCurrent = target;
    TakeCaret(target, caretPoint, caretHeight);
    return TRUE;
  }
  const bool del = key.IsPlain(VK_DELETE) && caretOffset != 0;
  const bool backspace = key.character == kCharBackspace && caretOffset == 0;
  if (del || backspace) {
    if (tagCode == tag_code::kImg) return FALSE;  // the image serves these itself
    Element* sibling = del ? nextSibling : prevSibling;
    // A locked neighbour stays; one that goes may still be under the mouse or in a kept
    // pointer, so its destruction waits for the next refresh.
    if (!sibling || IsElementLocked(sibling, false, false, false)) return FALSE;
    parent->RemoveChild(sibling->GetID(), TRUE, TRUE);
    changedFrom = this;
  } else if (key.character == kCharEnter && (parent->isInline || GetEnclosingHeadingOrParagraph(this))) {
    // Beside an image in a line of text Enter splits the paragraph from a caret run beside it:
    // a paragraph is never put inside a paragraph.
    Element* run = InsertTextBlock();
    return run && run->OnKey(key, relayout, caretPoint, caretHeight, newCurrent, noRelayout);
  } else if (key.character == kCharEnter) {
    Element* run = nullptr;
    Element* p = NewParagraphHolding(this, run);
    if (!p) return FALSE;
    const BOOL after = caretOffset != 0;
    if (!parent->InsertChild(p, GetID(), after)) {
      delete p;
      return FALSE;
    }
    p->StyleChanged(1);
    if (after) MakeCurrent(run);
    changedFrom = p;
  } else if (key.IsPrintable()) {
    Element* run = InsertTextBlock();
    if (!run) return FALSE;
    if (!run->OnKey(key, relayout, caretPoint, caretHeight, newCurrent, noRelayout)) return FALSE;
    if (!newCurrent) {
      newCurrent = run;
      TakeCaret(run, caretPoint, caretHeight);
    }
    return TRUE;
  } else {
    return FALSE;
  }
  TakeCaret(this, caretPoint, caretHeight);
  if (!noRelayout) RelayoutEdited(changedFrom, changedFrom);
  Element* current = GetCurrentElement();
  if (current != currentBefore && current && IsLiveElement(current)) {
    newCurrent = current;
    TakeCaret(current, caretPoint, caretHeight);
  }
  return TRUE;
}
