// Indentation: list items one level in and out (the sub-list commands, Tab and Shift+Tab), the
// Tab keys' move between table cells, the indentation class of plain paragraphs, and the
// blockquote commands.
#include <algorithm>
#include <vector>

#include "editing/commands/command_step.h"
#include "editing/commands/list_edits.h"
#include "editing/document/edit_actions.h"
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_helpers.h"
#include "layout/tree/tree_walk.h"

namespace {

using namespace tag_code;
using namespace list_edits;

constexpr int kUndoBlockquoteButton = 8;
const CString kIndentClass = "indent";

Element* ItemOf(Element* e) {
  while (e && e->tagCode != kLi) e = e->parent;
  return e;
}

// One level in (steps 23 and 24): the item goes to the end of the sub-list of the item before
// it, or into a new one there; the first item leaves an empty item in its place.
bool IndentItem(DOCUMENT& d, Element* item) {
  Element* list = item ? item->parent : nullptr;
  if (!d.IsValidElement(item) || item->tagCode != kLi || !IsList(list)) return false;
  d.WillModify();
  Element* previous = item->prevSibling;
  while (previous && previous->tagCode != kLi) previous = previous->prevSibling;
  if (!previous) {
    previous = MakeLike(item, "li");
    previous->AppendChild(MakeLike(item, ""));
    list->InsertChild(previous, item->GetID(), TRUE);
  }
  Element* last = previous->lastChild;
  if (last && last->tagCode == list->tagCode) {
    item->MoveCurrentElementTo(last, 0, TRUE);
  } else {
    Element* sublist = CopyOfList(list);
    previous->AppendChild(sublist);
    item->MoveCurrentElementTo(sublist, 0, TRUE);
  }
  previous->StyleChanged(1);
  return true;
}

// One level out (steps 19 to 21): out of a list inside an item, out of a list directly inside
// a list, or, at the first level, out of the list as a paragraph.
bool OutdentItem(CXHTML& window, Element* item) {
  DOCUMENT& d = window.document;
  Element* list = item ? item->parent : nullptr;
  if (!d.IsValidElement(item) || item->tagCode != kLi || !IsList(list) || !list->parent)
    return false;
  Element* holder = list->parent;
  if (holder->tagCode == kLi) {
    window.JumpOutOfLI(item, 2);
  } else if (IsList(holder)) {
    d.WillModify();
    if (item == list->firstChild && item == list->lastChild) {
      item->MoveCurrentElementTo(holder, list->GetID(), FALSE);
      Discard(list);
    } else if (item == list->lastChild) {
      PlaceBeside(item, list, true);
    } else if (item == list->firstChild) {
      PlaceBeside(item, list, false);
    } else {
      list->BreakElement(item->GetID(), TRUE);
      PlaceBeside(item, list, true);
    }
    holder->StyleChanged(1);
  } else {
    window.JumpOutOfLI(item, 0);
  }
  return true;
}

// Step 1 of the Tab actions and the blockquote commands: the selected elements without the
// empty runs at either end, or the caret element.
std::vector<Element*> ElementsConcerned(DOCUMENT& d) {
  std::vector<Element*> list;
  if (d.selectionActive) {
    d.root->GetAllChildren(list, 0, TRUE, 0, 0);
    d.TrimEmptyElement(list, 0);
    return list;
  }
  Element* caret = d.CaretInTree();
  if (caret && !HasNoCaretFormatting(caret)) list.push_back(caret);
  return list;
}

// The indentation item, p with class "indent": put on the paragraph that holds each element,
// or taken away. 1 when anything changed.
bool SetIndentClass(DOCUMENT& d, const std::vector<Element*>& elements, bool apply) {
  bool changed = false;
  for (Element* e : elements) {
    if (!d.IsValidElement(e)) continue;
    Element* p = GetEnclosingHeadingOrParagraph(e);
    if (!p && e->tagCode == kP) p = e;
    CString now;
    const bool has = p && p->GetAttribute("class", now) && now == kIndentClass;
    if (apply == has) continue;
    d.WillModify();
    if (!apply) {
      p->attributes.Remove("class");
    } else if (p) {
      p->attributes.Set("class", kIndentClass);
    } else {
      Element* made = MakeLike(e, "p");
      made->attributes.Set("class", kIndentClass);
      e->MoveElementAndParentTo(made);
      p = made;
    }
    p->StyleChanged(1);
    changed = true;
  }
  return changed;
}

int ItemAction(CXHTML& window, BOOL onlyLists, bool shift) {
  DOCUMENT& d = window.document;
  const std::vector<Element*> elements = ElementsConcerned(d);
  if (elements.empty()) return 0;
  // 2. The items, each once; an element outside any item ends the search.
  std::vector<Element*> items;
  for (Element* e : elements) {
    if (!items.empty() && e->IsDescendantOf(items.back())) continue;
    Element* found = nullptr;
    for (Element* a = e; a && !found; a = a->parent) {
      if (a->tagCode == kLi) found = a;
      else if (a->isCell || a->tagCode == kCaption) break;
    }
    if (!found) {
      if (onlyLists) return 0;
      CommandStep step(window);
      if (SetIndentClass(d, elements, !shift)) window.DisplayTagBox();
      step.Finish();
      window.SetFocusToView();
      return 0;
    }
    if (std::find(items.begin(), items.end(), found) == items.end()) items.push_back(found);
  }
  // 3.
  CommandStep step(window);
  for (Element* item : items) {
    if (shift) OutdentItem(window, item);
    else IndentItem(d, item);
  }
  step.Finish();
  if (shift) d.DisplayTabStyle();
  return 1;
}

}  // namespace

int CXHTML::TabAction(BOOL onlyLists) {
  return Guarded("XHTML::TabAction", 0, [&] { return ItemAction(*this, onlyLists, false); },
                 ReportException);
}

int CXHTML::ShiftTabAction(BOOL onlyLists) {
  return Guarded("XHTML::ShiftTabAction", 0, [&] { return ItemAction(*this, onlyLists, true); },
                 ReportException);
}

void CXHTML::MoveListItem(Element* item) {
  Guarded("XHTML::MoveListItem", [&] {
    CommandStep step(*this);
    IndentItem(document, item);
    step.Finish();
  }, ReportException);
}

void CXHTML::LeftMoveListItem(Element* item) {
  Guarded("XHTML::LeftMoveListItem", [&] {
    CommandStep step(*this);
    OutdentItem(*this, item);
    step.Finish();
  }, ReportException);
}

void CXHTML::OnCreateSublist() { MoveListItem(ItemOf(document.IsValidElement(contextElement))); }
void CXHTML::OnRemoveSublist() {
  LeftMoveListItem(ItemOf(document.IsValidElement(contextElement)));
}

void CXHTML::DoTab(BOOL shift) {
  Element* caret = document.CaretInTree();
  if (!caret) return;
  Guarded("XHTML::DoTab", [&] {
    // 2. List items first.
    if (shift ? ShiftTabAction(TRUE) : TabAction(TRUE)) return;
    // 3.
    Element* cell = nullptr;
    for (LONG code : {kTd, kTh, kCaption}) {
      for (Element* a = caret->parent; a && !cell; a = a->parent)
        if (a->tagCode == code) cell = a;
      if (cell) break;
    }
    if (!cell && !document.cellSelectionCount) {
      // 5.
      if (shift) ShiftTabAction(FALSE);
      else TabAction(FALSE);
      return;
    }
    // 4.
    if (document.selectionActive) {
      document.root->ClearSelection(TRUE);
      document.selectionActive = FALSE;
      document.cellSelectionCount = document.cellSelectionMode = 0;
      cellSelectionCount = 0;
      document.Reformat(2, nullptr);
      document.Refresh();
      document.caretVisible = document.caretOn = TRUE;
      DrawCaret();
    }
    if (cell) {
      document.MoveCursorToNextCell(cell, !shift);
      document.EnsureCursorVisible();
      document.Refresh();
      DisplayStyleButton(document.IsValidElement(document.cursorElement));
    }
  }, ReportException);
}

// --- blockquotes ---

namespace {

int QuoteDepth(const Element* e) { return e->RepeatOfSameParentType(kBlockquote); }

// The block that holds the element goes into a new blockquote; text standing in the body, a
// cell or an item goes in as its line.
void Quote(Element* e) {
  Element* quote = MakeLike(e, "blockquote");
  Element* block = e->isBlock ? e : e->GetParentBlock();
  if (!block || block->tagCode == kBody || block->isCell || block->tagCode == kLi) {
    e->MoveElementAndParentTo(quote);
  } else {
    block->InsertElement(quote);
  }
  quote->StyleChanged(1);
}

bool WholeListSelected(Element* list, bool selection) {
  if (!selection) return true;
  for (Element* e = list; e; e = NextInSubtree(e, list)) {
    if (e->tagCode == kText && !e->selected && !e->IsEmptyTextRun()) return false;
  }
  return true;
}

}  // namespace

void CXHTML::OnTab() {
  Guarded("XHTML::OnTab", [&] {
    // 1.
    if (!document.CheckEditAllowed(edit_action::kFormat, nullptr, edit_action::kTab, 0, nullptr))
      return;
    // 2.
    std::vector<Element*> elements = ElementsConcerned(document);
    CommandStep step(*this);
    // 3. Sibling blocks of the selection go into one blockquote.
    std::vector<Element*> siblings;
    if (document.selectionActive) document.GetSelectedSiblings(siblings);
    // Blocks only: inline content of one paragraph goes in with its paragraph (step 5).
    const bool splittable = std::all_of(siblings.begin(), siblings.end(), [](Element* s) {
      return s->isBlock && !s->isCell && s->tagCode != kLi && s->tagCode != kTbody &&
             s->tagCode != kTr;
    });
    if (siblings.size() > 1 && splittable) {
      step.Change();
      Element* quote = MakeLike(siblings.front(), "blockquote");
      siblings.front()->parent->InsertChild(quote, siblings.front()->GetID(), FALSE);
      for (Element* s : siblings) s->MoveCurrentElementTo(quote, 0, TRUE);
      quote->StyleChanged(1);
      elements.clear();
    }
    // 4. A list all of whose text is selected goes in whole.
    for (Element* e : std::vector<Element*>(elements)) {
      const bool left = std::find(elements.begin(), elements.end(), e) != elements.end();
      if (!left || !document.IsValidElement(e) || !ItemOf(e)) continue;
      Element* list = NearestList(ItemOf(e));
      if (!list || !list->parent || !WholeListSelected(list, document.selectionActive)) continue;
      step.Change();
      std::erase_if(elements, [&](Element* x) { return x == list || x->IsDescendantOf(list); });
      list->InsertElement(MakeLike(list, "blockquote"));
    }
    // 5. Each remaining element's block, once.
    std::vector<int> depths;
    for (Element* e : elements) depths.push_back(QuoteDepth(e));
    for (size_t i = 0; i < elements.size(); ++i) {
      Element* e = elements[i];
      if (!document.IsValidElement(e) || !e->IsLinked() || QuoteDepth(e) != depths[i]) continue;
      if (document.selectionActive && !e->selected) continue;
      step.Change();
      Quote(e);
    }
    step.Finish();
    // 7.
    document.EnableToolbarButton(kUndoBlockquoteButton, 0, TRUE, TRUE);
    SetFocusToView();
  }, ReportException);
}

void CXHTML::OnShiftTab() {
  Guarded("XHTML::OnShiftTab", [&] {
    if (!document.CheckEditAllowed(edit_action::kFormat, nullptr, edit_action::kShiftTab, 0,
                                   nullptr))
      return;
    std::vector<Element*> elements = ElementsConcerned(document);
    std::vector<int> depths;
    for (Element* e : elements) depths.push_back(QuoteDepth(e));
    CommandStep step(*this);
    for (size_t i = 0; i < elements.size(); ++i) {
      Element* e = elements[i];
      if (!document.IsValidElement(e) || depths[i] == 0 || QuoteDepth(e) != depths[i]) continue;
      if (document.selectionActive && !e->selected) continue;
      Element* quote = e->FindAncestorByTag(kBlockquote);
      if (!quote || !quote->parent) continue;
      step.Change();
      Dissolve(quote);
    }
    step.Finish();
    document.DisplayTabStyle();
  }, ReportException);
}
