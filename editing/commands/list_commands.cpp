// The ordered and unordered list commands: a line or paragraph goes into a new list (joining a
// neighbouring list of its type), an item changes its list's type, and an item leaves its list.
#include <vector>

#include "editing/commands/command_step.h"
#include "editing/commands/list_edits.h"
#include "editing/document/edit_actions.h"
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"

namespace {

using namespace tag_code;
using namespace list_edits;

const char* ListTag(LONG type) { return type == kOl ? "ol" : "ul"; }

bool IsHoldingBlock(const Element* e) {
  return e->tagCode == kBody || e->tagCode == kP || e->tagCode == kDiv || e->tagCode == kTable ||
         e->isCell || e->tagCode == kTr || IsList(e) || e->tagCode == kLi;
}

bool IsParagraphOrItem(const Element* e) { return e->tagCode == kP || e->tagCode == kLi; }

// The block B that holds the element and B's child C on the way to it (the first child when
// the element is a block itself).
struct Holder {
  Element* block = nullptr;
  Element* child = nullptr;
};

Holder FindHolder(Element* element) {
  Holder h;
  if (IsHoldingBlock(element)) return Holder{element, element->firstChild};
  h.child = element;
  for (Element* a = element->parent; a; a = a->parent) {
    if (IsHoldingBlock(a)) {
      h.block = a;
      return h;
    }
    h.child = a;
  }
  return Holder{};
}

// The first child of the line that holds the child: inline siblings before it up to a br or a
// block.
Element* LineStart(Element* child) {
  Element* start = child;
  for (Element* s = child->prevSibling; s && s->tagCode != kBr && !s->isBlock; s = s->prevSibling)
    start = s;
  return start;
}

// Step 3 of DoList: the item of the element, passing alignment wrappers (a div with an align
// or class attribute); none at a p, a plain div or a cell.
Element* ItemOf(Element* element) {
  for (Element* a = element; a; a = a->parent) {
    if (a->tagCode == kLi) return a;
    if (a->tagCode == kP || a->isCell) return nullptr;
    if (a->tagCode == kDiv) {
      CString value;
      if (!a->GetAttribute("align", value) && !a->GetAttribute("class", value)) return nullptr;
    }
  }
  return nullptr;
}

// Step 11 (and 13): the list joins a list of its type right before it, and one right after it
// joins the list. The list the items are in.
Element* JoinNeighbours(Element* list) {
  if (Element* before = SiblingPastEmptyRuns(list, false);
      before && before->tagCode == list->tagCode) {
    MoveAllChildren(list, before);
    Discard(list);
    list = before;
  }
  if (Element* after = SiblingPastEmptyRuns(list, true); after && after->tagCode == list->tagCode) {
    MoveAllChildren(after, list);
    Discard(after);
  }
  list->StyleChanged(1);
  return list;
}

// The selection's blocks, each once in document order: the list command goes to each.
std::vector<Element*> SelectedLines(Element* root) {
  std::vector<Element*> runs, lines;
  root->GetAllChildren(runs, 0, TRUE, kText, 0);
  Element* lastBlock = nullptr;
  for (Element* run : runs) {
    Holder h = FindHolder(run);
    if (!h.block) continue;
    // One per paragraph or item; lines of other blocks each.
    Element* key = IsParagraphOrItem(h.block) ? h.block : LineStart(h.child);
    if (key == lastBlock) continue;
    lastBlock = key;
    lines.push_back(run);
  }
  return lines;
}

void ListCommand(CXHTML& window, LONG type) {
  DOCUMENT& d = window.document;
  Element* caret = d.IsValidElement(d.cursorElement);
  if (!d.selectionActive && (!caret || HasNoCaretFormatting(caret))) return;
  window.DoList(caret, type, FALSE, TRUE);
}

}  // namespace

void CXHTML::OnListUl() { ListCommand(*this, kUl); }
void CXHTML::OnListOl() { ListCommand(*this, kOl); }

int CXHTML::DoList(Element* element, LONG type, BOOL forced, BOOL refresh) {
  int result = 0;
  Guarded("XHTML::DoList", [&] {
    // 1.
    if (!document.CheckEditAllowed(edit_action::kFormat, element, edit_action::kList, 0, nullptr)) {
      DisplayStyleButton(document.IsValidElement(document.cursorElement));
      return;
    }
    CommandStep step(*this);
    // 2. Every line of the selection, in one step.
    if (document.selectionActive && !forced) {
      for (Element* run : SelectedLines(document.root)) {
        if (document.IsValidElement(run) && run->IsLinked()) DoList(run, type, TRUE, FALSE);
      }
      result = 1;
    } else if (document.IsValidElement(element) && element->IsLinked()) {
      // 3, 4.
      if (Element* item = ItemOf(element)) {
        Element* nearest = NearestList(item);
        const LONG listType = nearest ? nearest->tagCode : 0;
        if (listType == type || document.selectionActive) {
          if (!forced && IsNestedItem(item)) {
            DoTab(TRUE);
            result = 1;
            return;
          }
          const bool otherType = IsList(item->parent) && item->parent->tagCode != type;
          JumpOutOfLI(item, otherType ? 1 : 0);
          if (otherType) PutIntoTag(element, type);
        } else {
          ConvertListItem(item, type);
        }
      } else {
        // 5.
        BeforePutIntoTag(element, type);
        PutIntoTag(element, type);
      }
      result = 1;
    }
    // 6.
    if (refresh) step.Finish();
  }, ReportException);
  // 7.
  SetFocusToView();
  DisplayStyleButton(document.IsValidElement(document.cursorElement));
  return result;
}

void CXHTML::BeforePutIntoTag(Element* element, LONG type) {
  if (type != kUl && type != kOl) return;
  Holder h = FindHolder(element);
  // 8. Only a paragraph or a div is broken at the last br before the line.
  if (!h.block || !h.child || (h.block->tagCode != kP && h.block->tagCode != kDiv)) return;
  Element* br = nullptr;
  for (Element* s = h.child->prevSibling; s && !br; s = s->prevSibling) {
    if (s->tagCode == kBr) br = s;
  }
  if (!br) return;
  document.WillModify();
  h.block->BreakElement(br->GetID(), TRUE);
  Discard(br);
}

void CXHTML::PutIntoTag(Element* element, LONG type) {
  Holder h = FindHolder(element);
  if (!h.block) return;
  Element* block = h.block;
  const bool wholeBlock = IsParagraphOrItem(block);
  if ((wholeBlock || block->tagCode == kDiv) && !block->parent) return;
  Element* start = wholeBlock ? block->firstChild : h.child ? LineStart(h.child) : nullptr;
  if (!start && block->tagCode != kDiv && !wholeBlock) return;
  document.WillModify();
  Element* list = MakeLike(block, ListTag(type));
  Element* item = MakeLike(block, "li");
  list->AppendChild(item);
  // 9. Where the list goes.
  if (wholeBlock) {
    block->parent->InsertChild(list, block->GetID(), FALSE);
  } else if (block->tagCode == kDiv) {
    block->parent->InsertChild(list, block->GetID(), TRUE);
    block->MoveCurrentElementTo(item, 0, TRUE);
    list->StyleChanged(1);
    return;
  } else {
    block->InsertChild(list, start->GetID(), FALSE);
    // The line break that ended the line before is the list's edge now.
    if (Element* before = list->prevSibling; before && before->tagCode == kBr) Discard(before);
  }
  // 10. The content moves into the item up to a br (or a block, outside a paragraph).
  for (Element* c = start; c;) {
    Element* next = c->nextSibling;
    if (c->tagCode == kBr) {
      Discard(c);
      break;
    }
    // Outside a paragraph a block ends the line, unless the line is that block.
    if (c->isBlock && !wholeBlock) {
      if (c == start) c->MoveCurrentElementTo(item, 0, TRUE);
      break;
    }
    c->MoveCurrentElementTo(item, 0, TRUE);
    c = next;
  }
  if (!item->firstChild) item->AppendChild(MakeLike(block, ""));
  if (wholeBlock && !block->firstChild) Discard(block);
  list->StyleChanged(1);
  // 11.
  JoinNeighbours(list);
}

void CXHTML::ConvertListItem(Element* item, LONG type) {
  Element* own = item->parent;
  if (!IsList(own) || !own->parent) return;
  document.WillModify();
  // 12. A list of the type after the item's own, which keeps the items before it; the items
  // after it go into a second part of their own list.
  Element* list = MakeLike(own, ListTag(type));
  own->parent->InsertChild(list, own->GetID(), TRUE);
  if (item == own->firstChild && item == own->lastChild) {
    MoveAllChildren(own, list);
    Discard(own);
  } else {
    if (item->nextSibling) {
      Element* rest = CopyOfList(own);
      list->parent->InsertChild(rest, list->GetID(), TRUE);
      while (Element* next = item->nextSibling) next->MoveCurrentElementTo(rest, 0, TRUE);
      rest->StyleChanged(1);
    }
    item->MoveCurrentElementTo(list, 0, TRUE);
    if (!own->firstChild) Discard(own);
  }
  // 13.
  JoinNeighbours(list);
}

void CXHTML::JumpOutOfLI(Element* li, int mode) {
  if (!document.IsValidElement(li) || li->tagCode != kLi) return;
  Element* list = li->parent;
  Element* holder = list ? list->parent : nullptr;
  if (!IsList(list) || !holder) return;
  Guarded("XHTML::JumpOutOfLI", [&] {
    // 14.
    Element* outer = mode == 2 ? holder->parent : nullptr;
    if (mode == 2 && (holder->tagCode != kLi || !IsList(outer))) return;
    document.WillModify();
    const bool asItem = mode == 2 || IsList(holder);
    Element* made = MakeLike(li, asItem ? "li" : "p");
    // 15.
    MoveAllChildren(li, made);
    Element* listRest = li->nextSibling ? list->BreakElement(li->GetID(), TRUE) : nullptr;
    Element* holderRest = nullptr;
    if (mode == 2 && list->nextSibling) holderRest = holder->BreakElement(list->GetID(), TRUE);
    Discard(li);
    // 16.
    if (mode == 2) {
      outer->InsertChild(made, holder->GetID(), TRUE);
      if (holderRest) {
        MoveAllChildren(holderRest, made);
        Discard(holderRest);
      }
    } else {
      holder->InsertChild(made, list->GetID(), TRUE);
    }
    if (!made->firstChild) made->AppendChild(MakeLike(li, ""));
    made->InheritStyle(made->parent, 1);
    // 17.
    if (!list->firstChild) Discard(list);
    // 18. Blocks the item held stand on their own outside a list; in an outer item, its
    // content joins that item where the list stood.
    if (mode == 0 && !asItem) {
      bool holdsBlock = false;
      for (Element* c = made->firstChild; c && !holdsBlock; c = c->nextSibling)
        holdsBlock = c->isBlock;
      if (holdsBlock || holder->tagCode == kLi) Dissolve(made);
    }
    if (mode == 2 && holder->childCount == 1 && holder->firstChild->IsEmptyTextRun())
      Discard(holder);
    // Only what moved takes its new place's style: the rest of the page keeps its own.
    if (made->IsLinked()) made->StyleChanged(1);
    if (listRest && listRest->IsLinked()) listRest->StyleChanged(1);
  }, ReportException);
}
