// Editing operations of the window itself: select all, the strong and em shortcuts, the spell
// checker's replacement of the selected text, and Enter in the empty last item of a nested list.
#include <algorithm>
#include <string>
#include <vector>

#include "editing/document/edit_actions.h"
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"

namespace {

using namespace tag_code;

bool IsList(const Element* e) { return e && (e->tagCode == kUl || e->tagCode == kOl); }

}  // namespace

void CXHTML::SelectAll() {
  if (!document.root) return;
  Guarded("XHTML::SelectAll", [&] {
    document.root->SetSelected(TRUE);
    document.selectionActive = TRUE;
    document.caretVisible = FALSE;
    document.Reformat(2, nullptr);
    document.Refresh();
    document.UpdateListButtons();
    UpdateSelectionButtons();
    SetFocusToView();
  }, ReportException);
}

void CXHTML::ToggleFormat(int code, const char* name) {
  if (!document.selectionActive) return;
  StyleItem item;
  item.elementName = name;
  if (document.CheckEditAllowed(edit_action::kFormat, nullptr, edit_action::kStyleItem, 2,
                                &item.elementName)) {
    CommandScope scope(*this);
    DoFontButton(code, &item);
    DisplayTagBox();
  }
}

int CXHTML::ReplaceSelectedText(const CString& text, BOOL relayout) {
  if (!document.root) return 1;
  Guarded("XHTML::ReplaceSelectedText", [&] {
    std::vector<Element*> runs;
    document.root->GetAllChildren(runs, 0, TRUE, kText, 0);
    if (runs.empty()) return;
    Element* first = runs.front();
    document.WillModify();
    const LONG start = std::max<LONG>(0, first->selectionStart);
    const LONG end = std::min<LONG>(first->text.GetLength(), first->selectionEnd);
    if (end > start) first->text.Delete(start, end - start);
    first->selected = FALSE;
    first->selectionStart = first->selectionEnd = 0;
    first->text.Insert(start, text.str().c_str());
    first->caretOffset = start + text.GetLength();
    first->changed = 255;
    // The rest of the selection goes; the caret stays after the new text.
    if (document.CheckSelection()) document.DeleteSelection(FALSE);
    document.ClearSelection();
    document.cursorElement = document.IsValidElement(first);
    if (relayout) {
      document.Reformat(0, nullptr);
      document.UpdateCaret();
      document.EnsureCursorVisible();
      document.Refresh();
      document.SetAnchorPoint(document.caretPoint.x, document.caretPoint.y);
    }
    NotifyContentChange(TRUE);
  }, ReportException);
  return 1;
}

int CXHTML::OutdentEmptyListItem(Element* li) {
  if (!li || !li->parent) return 0;
  return Guarded("XHTML::OutdentEmptyListItem", 0, [&]() -> int {
    // 1. The item that holds the nested list.
    Element* holder = li->parent;
    while (holder && holder->tagCode != kLi) holder = holder->parent;
    if (!holder) return 0;
    // 2. The outermost list above it; whether an item on the way has one after it.
    Element* outermost = nullptr;
    bool itemFollows = false;
    for (Element* a = holder; a && a != document.root; a = a->parent) {
      if (IsList(a)) outermost = a;
      if (a->tagCode == kLi && a->GetSibling(TRUE, FALSE, FALSE)) itemFollows = true;
    }
    if (!outermost || !outermost->parent) return 0;
    document.WillModify();
    // 4. Every list on the way is split after the item that holds the way down, so that the
    // empty item's content lands between the halves.
    if (itemFollows) {
      for (Element* a = li->parent ? li->parent->parent : nullptr; a && a != outermost->parent;
           a = a->parent) {
        if (a->tagCode != kLi || !IsList(a->parent)) continue;
        Element* list = a->parent;
        Element* copy = list->Clone();
        if (!copy || !list->parent->InsertChild(copy, list->GetID(), TRUE)) {
          delete copy;
          continue;
        }
        while (Element* next = a->nextSibling) next->MoveCurrentElementTo(copy, 0, TRUE);
        if (!copy->firstChild) list->parent->RemoveChild(copy->GetID(), TRUE, FALSE);
      }
    }
    // 3. The item's content goes right after the outermost list; the item goes.
    li->MoveChildren(outermost->parent, outermost->GetID(), TRUE, 0, 0);
    Element* caret = document.IsValidElement(document.cursorElement);
    li->parent->RemoveChild(li->GetID(), TRUE, TRUE);
    if (caret && caret->parent) caret->parent->StyleChanged(1);
    // 5.
    ShortTail();
    return 1;
  }, ReportException);
}
