// The joins at a text run's edges: Backspace at its start and Delete at its end join
// paragraphs, list items, lists and blockquotes, and remove emptied inline elements and the
// blocks between. Removed means taken out and destroyed at once.
#include "foundation/internal_error.h"
#include "layout/kinds/text_run.h"
#include "layout/tree/empty_content.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_edits.h"
#include "layout/tree/tree_helpers.h"

namespace {

using namespace tag_code;

constexpr int kNothingJoined = 0;
constexpr int kJoined = 1;
constexpr int kStructureChanged = 2;

bool IsListOrQuote(const Element* e) {
  return e->tagCode == kUl || e->tagCode == kOl || e->tagCode == kBlockquote;
}
bool IsList(const Element* e) { return e->tagCode == kUl || e->tagCode == kOl; }
bool IsTextBlock(const Element* e) {
  return e->tagCode == kP || e->tagCode == kAddress || e->isHeading;
}
bool JoinsAsBlock(const Element* e) {
  return IsTextBlock(e) || e->tagCode == kLi || e->tagCode == kBlockquote;
}
bool IsInlineContent(const Element* e) { return e->tagCode == kText || e->isInline; }

// The sibling after a removed element has a new neighbour: adjacent-sibling rules may restyle it.
void Remove(Element* e) {
  if (!e || !e->parent) return;
  Element* after = e->nextSibling;
  e->parent->DeleteElement(e);
  if (after) after->StyleChanged(1);
}

// Moves all children of from to the end of to.
void AppendChildrenOf(Element* from, Element* to) { from->MoveChildren(to, 0, TRUE, 0, 0); }

// Moves all children of from into from's parent before from, in order.
void MoveChildrenBefore(Element* from, Element* before) {
  Element* holder = before->parent;
  while (Element* c = from->firstChild) {
    from->UnlinkChild(c);
    holder->InsertChild(c, before->GetID(), FALSE);
    c->InheritStyle(holder, 1);
  }
}

// Restyles the siblings first to last after they moved.
void RestyleRange(Element* first, Element* last) {
  for (Element* c = first; c; c = c->nextSibling) {
    RestyleInList(c);
    if (c == last) break;
  }
}

// The run ends the element: at every level up to it, the path element is the last child.
bool Ends(const Element* run, const Element* e) {
  return e && run->IsFirstOrLastElementOf(e, FALSE, FALSE);
}

}  // namespace

int Text::CutAndCombine(Element*& newCurrent, int direction) {
  const bool del = direction == 1;
  // The answer of a failure: 1 once content began moving into a list item.
  int failure = kNothingJoined;
  // The layout is told which children of one parent changed.
  auto told = [&](Element* first, Element* last) { RelayoutEdited(first, last); };
  return Guarded(
      "CutAndCombine", failure,
      [&]() -> int {
        // 1. Preparations.
        if (text.IsEmpty() && parent && parent->isInline) {
          Element* holder = parent;
          bool onlyEmptyRuns = true;
          for (Element* c = holder->firstChild; c && onlyEmptyRuns; c = c->nextSibling)
            onlyEmptyRuns = c->IsEmptyTextRun();
          if (onlyEmptyRuns && holder->parent) {
            holder->MoveChildren(holder->parent, holder->GetID(), TRUE, 0, 0);
            Remove(holder);
          }
        } else if (del && nextSibling && nextSibling->isInline &&
                   IsBlankSubtree(nextSibling, true)) {
          const bool labelled = !nextSibling->Extra().markerLabel.IsEmpty();
          Remove(nextSibling);
          if (labelled && parent) parent->NotifyParentLayout(7);
          return kJoined;
        } else if (!del && prevSibling && prevSibling->isInline &&
                   IsBlankSubtree(prevSibling, true)) {
          Remove(prevSibling);
          NotifyParentLayout(2);
          newCurrent = GetCurrentElement();
          return kJoined;
        }
        // 2. Backspace at the start of a block that follows inline content: the block's
        // content joins that line.
        Element* block = nullptr;
        if (!del && IsAtBlockStart(&block, FALSE, FALSE) && block && block->parent &&
            block->prevSibling && !block->prevSibling->isBlock) {
          Element* holder = block->parent;
          Element* first = block->firstChild;
          Element* last = block->lastChild;
          block->MoveChildren(holder, block->GetID(), TRUE, 0, 0);
          Remove(block);
          RestyleRange(first, last);
          told(first, LastRestyledInList(last));
          newCurrent = GetCurrentElement();
          return kJoined;
        }
        // 3. The climb to the neighbour in the direction.
        Element* level = parent;
        Element* path = this;
        Element* neighbour = nullptr;
        for (;;) {
          if (!level) {
            newCurrent = FindCaretTarget(GetID(), del ? 1 : 0);
            return kNothingJoined;
          }
          if (level->tagCode == kTable || level->tagCode == kTr) return kNothingJoined;
          if (level->tagCode == kDiv && IsFirstOrLastElementOf(level, !del, TRUE))
            return kNothingJoined;
          neighbour = del ? path->nextSibling : path->prevSibling;
          if (neighbour) break;
          if (!del && IsListOrQuote(level) &&
              !(level->prevSibling && IsList(level->prevSibling))) {
            // 4. Backspace at the start of a list's (blockquote's) first content leaves it.
            Element* item = IsList(level) ? path : level;
            if (item->tagCode == kLi || level->tagCode == kBlockquote) {
              Element* holder = level->parent;
              if (!holder) return kNothingJoined;
              Element* first = item->firstChild;
              Element* last = item->lastChild;
              MoveChildrenBefore(item, level);
              if (item != level) Remove(item);
              Element* list = level->firstChild ? level : nullptr;
              if (!list) Remove(level);
              RestyleRange(first, last);
              told(first, list ? list : LastRestyledInList(last));
              return kJoined;
            }
          }
          path = level;
          level = level->parent;
        }
        Element* x = neighbour;
        // 5.1 Joins with a list or a blockquote.
        if (IsListOrQuote(x)) {
          const bool quote = x->tagCode == kBlockquote;
          Element* item = FindAncestorByTag(quote ? kBlockquote : kLi);
          if (!del && item) {
            Element* last = x->lastChild;
            if (last && !last->IsDescendantOf(item) && last != item &&
                (last->tagCode == kLi || quote)) {
              Element* holder = item->parent;
              AppendChildrenOf(item, last);
              Remove(item);
              if (holder && holder->tagCode == x->tagCode) {
                AppendChildrenOf(holder, x);
                x->StyleChanged(1);
              }
              if (holder) {
                if (holder->firstChild) holder->StyleChanged(1);
                else Remove(holder);
              }
              told(x, IsLiveElement(path) && path->IsLinked() ? path : x);
              return kStructureChanged;
            }
          } else if (!del) {
            Element* inner = x->lastChild ? GetInnermostListItem(x->lastChild) : nullptr;
            if (!inner) return kNothingJoined;
            x = inner;
          } else if (item && Ends(this, item)) {
            Element* first = x->firstChild;
            if (first && (first->tagCode == kLi || quote)) {
              failure = kJoined;
              AppendChildrenOf(first, item);
              item->StyleChanged(1);
              Remove(first);
              Element* list = item->parent;
              if (!x->firstChild) {
                Remove(x);
              } else if (list && x->tagCode == list->tagCode) {
                AppendChildrenOf(x, list);
                Remove(x);
                list->StyleChanged(0);
              }
              told(path, IsLiveElement(x) && x->IsLinked() ? x : path);
              return kJoined;
            }
          } else {
            Element* first = x->firstChild;
            if (first && (first->tagCode == kLi || quote)) {
              Element* holder = x->parent;
              Element* moved = first->firstChild;
              MoveChildrenBefore(first, x);
              Remove(first);
              if (!x->firstChild) Remove(x);
              if (holder) holder->StyleChanged(1);
              told(moved ? moved : path, IsLiveElement(x) && x->IsLinked() ? x : path);
              return kStructureChanged;
            }
          }
        }
        // 5.2 Delete at the end of a list item.
        if (del) {
          Element* item = FindAncestorByTag(kLi);
          if (item && Ends(this, item)) {
            if (IsInlineContent(x)) {
              failure = kJoined;
              for (Element* c = x; c && !c->isBlock;) {
                Element* after = c->nextSibling;
                c->MoveCurrentElementTo(item, 0, TRUE);
                c = after;
              }
              item->StyleChanged(1);
              told(path, path);
              return kJoined;
            }
            if (IsTextBlock(x)) {
              failure = kJoined;
              AppendChildrenOf(x, item);
              Remove(x);
              item->StyleChanged(1);
              told(path, path);
              return kJoined;
            }
            if (x->tagCode == kTable) return kNothingJoined;
            if (x->tagCode != kLi) {
              Remove(x);
              told(path, path);
              return kJoined;
            }
          }
        }
        // 5.4 By the neighbour's kind.
        if (IsInlineContent(x)) {
          if (del && x->GetParentBlock() != GetParentBlock()) {
            Element* holder = parent;
            for (Element* c = x; c && IsInlineContent(c);) {
              Element* after = c->nextSibling;
              c->MoveCurrentElementTo(holder, 0, TRUE);
              c->StyleChanged(2);
              c = after;
            }
            told(path, path);
            return kJoined;
          }
          newCurrent = FindCaretTarget(GetID(), del ? 1 : 0);
          return kNothingJoined;
        }
        if (JoinsAsBlock(x)) {
          if (del) {
            // What the next block holds joins the end of the run's block, outside the run's
            // inline ancestors (which would otherwise format it).
            Element* first = x->firstChild;
            Element* last = x->lastChild;
            if (path->isBlock) AppendChildrenOf(x, path);
            else x->MoveChildren(level, path->GetID(), TRUE, 0, 0);
            Remove(x);
            RestyleRange(first, last);
            told(path, path->isBlock || !last ? path : last);
          } else {
            if (path->isBlock) {
              AppendChildrenOf(path, x);
              Remove(path);
            } else {
              level->AddBrother(x, 0, TRUE, path->GetID());
            }
            RestyleInList(x);
            // The level lost a child: what holds x there (x, or the list x is the last item of)
            // is laid out and the level restacked from it.
            Element* holding = level->ChildHolding(x);
            if (holding && holding != x) told(holding, holding);
            else told(x, LastRestyledInList(x));
          }
          return kJoined;
        }
        if (x->tagCode == kTable) {
          if (!del) return kNothingJoined;
          if (Element* target = FindCaretTarget(GetID(), 1)) newCurrent = target;
          if (IsBlankSubtree(path, true) || (path->isBlock && IsBlankSubtree(path, false))) {
            level->RemoveChild(path->GetID(), TRUE, TRUE);
            return kStructureChanged;
          }
          return kJoined;
        }
        Remove(x);
        told(path, path);
        return kJoined;
      },
      ReportException);
}
