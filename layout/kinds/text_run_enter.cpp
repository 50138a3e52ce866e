// Enter at a caret inside a text run: a new paragraph before or after the block, or the split
// of the block (or item, or cell content) at the caret.
#include <initializer_list>

#include "foundation/internal_error.h"
#include "layout/kinds/element_factory.h"
#include "layout/kinds/text_run.h"
#include "layout/tree/empty_content.h"
#include "layout/tree/paragraph_wrapping.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_edits.h"

namespace {

using namespace tag_code;

// The block Enter puts a new paragraph before or after: the nearest p, else the nearest
// blockquote, heading or address, unless the run lies in a list item (dd, dt) inside it.
Element* ParagraphBlock(const Element* run) {
  if (Element* p = run->FindAncestorByTag(kP)) return p;
  Element* block = nullptr;
  for (LONG code : {kBlockquote, kH1, kH2, kH3, kH4, kH5, kH6, kAddress}) {
    if ((block = run->FindAncestorByTag(code))) break;
  }
  if (!block) return nullptr;
  Element* item = run->FindAncestorByTag(kLi);
  if (!item) item = run->FindAncestorByTag(kDd);
  if (!item) item = run->FindAncestorByTag(kDt);
  return item && item->IsDescendantOf(block) ? nullptr : block;
}

// Where a split of the block stops climbing.
bool EndsSplit(const Element* e) {
  switch (e->tagCode) {
    case kBody: case kP: case kDiv: case kTable: case kAddress: case kTd: case kTh:
    case kCaption: case kTr: case kUl: case kOl: case kLi: case kDl: case kDd: case kDt:
      return true;
    default:
      return e->isHeading;
  }
}

// In new-paragraph mode these end the content that moves into the new paragraph.
bool StopsParagraphMove(const Element* e) {
  return e->tagCode == kP || e->tagCode == kDiv || e->tagCode == kTable || e->isCell ||
         e->tagCode == kTr || e->isList || e->tagCode == kLi || e->isHeading;
}

bool HasAlignedDivParent(const Element* e) {
  CString align;
  return e->parent && e->parent->tagCode == kDiv && e->parent->GetAttribute("align", align) &&
         !align.IsEmpty();
}

// The empty copy of an element: its tags with its attributes, the id left out.
CString EmptyCopy(const Element* e) {
  StrBuf markup;
  if (e->parent) e->GetTagCodeWithParent(markup, e->parent->GetID(), TRUE);
  return CString(markup.GetBuffer());
}

// A new empty paragraph before or after the block, laid out unless noRelayout; its text run.
Element* ParagraphBeside(Element* block, BOOL after, BOOL noRelayout) {
  Element* run = nullptr;
  Element* p = NewParagraphHolding(block, run);
  if (!p || !block->parent->InsertChild(p, block->GetID(), after)) {
    delete p;
    return nullptr;
  }
  RestyleInList(p);
  if (!noRelayout) RelayoutEdited(p, LastRestyledInList(p));
  return run;
}

Element* NewEmptyRun(const Element* like) {
  return CreateElement("", like->creationContext, like->root, like->owner);
}

}  // namespace

BOOL Text::OnEnter(const KeyInput& key, BOOL relayout, POINT& caretPoint, LONG& caretHeight,
                   Element*& newCurrent, BOOL noRelayout, int& kind) {
  const LONG length = text.GetLength();
  Element* block = ParagraphBlock(this);
  Element* startBlock = nullptr;
  // 1. At the start of the block: an empty paragraph before it; the caret stays.
  if (caretOffset == 0 && block && IsAtBlockStart(&startBlock, FALSE, FALSE) && block->parent) {
    kind = 0;
    return ParagraphBeside(block, FALSE, noRelayout) != nullptr;
  }
  // 2. At the end of the block: an empty paragraph after it takes the caret.
  if (caretOffset >= length && block && IsLastElementInBlock(TRUE, FALSE) && block->parent) {
    kind = 0;
    Element* run = ParagraphBeside(block, TRUE, noRelayout);
    if (run) run->MakeCurrent();
    return run != nullptr;
  }
  // 3. At the end of an inline element: the caret goes after it (and after every inline
  // ancestor it ends), and Enter splits there.
  if (caretOffset >= length && parent && parent->isInline && parent->parent &&
      IsFirstOrLastElementOf(parent, FALSE, TRUE)) {
    Element* run = NewEmptyRun(this);
    if (!run || !parent->parent->InsertChild(run, parent->GetID(), TRUE)) {
      delete run;
      return FALSE;
    }
    Element* outer = parent;
    if (GetCurrentElement() == this) run->MakeCurrent();
    while (outer->parent && outer->parent->isInline && outer->parent->parent &&
           run->IsFirstOrLastElementOf(outer->parent, FALSE, TRUE)) {
      Element* up = outer->parent;
      outer->parent->UnlinkChild(run);
      up->parent->InsertChild(run, up->GetID(), TRUE);
      outer = up;
    }
    run->StyleChanged(2);
    kind = -1;
    return run->OnKey(key, relayout, caretPoint, caretHeight, newCurrent, FALSE);
  }
  // 4. The block split at the caret.
  SplitBlockAtCaret(relayout && !noRelayout);
  kind = 0;
  return TRUE;
}

void Text::SplitBlockAtCaret(BOOL relayout) {
  Guarded(
      "Text::SplitBlockAtCaret",
      [&] {
        Element* const rest = BreakElement(0, FALSE);  // S: the characters from the caret on
        if (!rest) return;
        // 2. Up to the element that holds the split; the outermost inline ancestor passed.
        Element* g = parent;
        Element* outermost = nullptr;
        Element* pathChild = this;
        while (g && !EndsSplit(g)) {
          outermost = g;
          pathChild = g;
          g = g->parent;
        }
        if (!g) return;
        // 3. The markup of the new element, and where it goes.
        CString markup;
        bool blockCopy = true;
        BOOL force = FALSE;
        Element* reference = pathChild;
        if (g->tagCode == kP || g->isHeading || g->tagCode == kAddress) {
          if (HasAlignedDivParent(g)) g = g->parent;
          markup = EmptyCopy(g);
          reference = g;
          g = g->parent;
        } else if (g->tagCode == kLi) {
          markup = EmptyCopy(g);
          reference = g;
          g = g->parent;
          force = TRUE;
        } else {
          if (HasAlignedDivParent(g)) {
            reference = g;
            g = g->parent;
          }
          StrBuf inline_;
          if (parent && parent != g) parent->GetTagCodeWithParent(inline_, g->GetID(), TRUE);
          markup = "<p>" + CString(inline_.GetBuffer()) + "</p>";
          blockCopy = false;
        }
        if (!g) return;
        // 4. The new element W after the reference, and the innermost element D inside it.
        if (!g->InsertTagText(markup, reference->GetID(), TRUE, force, FALSE)) return;
        Element* w = reference->nextSibling;
        if (!w) return;
        if (w->tagCode == kP) {
          for (Element* c = w->firstChild; c;) {
            Element* after = c->nextSibling;
            if (c->IsEmptyTextRun()) w->DeleteElement(c);
            c = after;
          }
        }
        Element* d = w;
        while (d->firstChild && d->firstChild->tagCode != kText) d = d->firstChild;
        // 5. What follows the caret moves into the new element.
        if (blockCopy && outermost) {
          Element* piece = nullptr;
          parent->BreakElementUpTo(piece, outermost->GetID(), GetID());
          if (piece) {
            for (Element* c = piece; c;) {
              Element* after = c->nextSibling;
              c->parent->UnlinkChild(c);
              c->parent = w;
              w->LinkLast(c);
              c = after;
            }
          }
        } else {
          Element* handled = this;
          Element* target = d;
          for (Element* level = parent; level && target; level = level->parent) {
            if (level == g && blockCopy) break;
            bool stopped = false;
            for (Element* c = handled->nextSibling; c;) {
              Element* after = c->nextSibling;
              if (c != w) {
                if (!blockCopy && StopsParagraphMove(c)) {
                  stopped = true;
                  break;
                }
                level->UnlinkChild(c);
                target->AppendChild(c);
              }
              c = after;
            }
            if (stopped || level == g) break;
            handled = level;
            target = target->parent;
          }
        }
        // The caret stays with the characters after it: without them, at the start of W.
        Element* caret = IsLiveElement(rest) && rest->IsLinked() ? rest : nullptr;
        if (!caret) {
          caret = w->GetFirstOrLastTextRun(TRUE);
          if (!caret) {
            caret = NewEmptyRun(this);
            if (caret && !d->AppendChild(caret)) {
              delete caret;
              caret = nullptr;
            }
          }
          if (caret) {
            caret->caretOffset = 0;
            caret->MakeCurrent();
          }
        }
        w->StyleChanged(1);
        // 7. No empty link stays behind.
        if (caret) {
          Element* link = caret->IsElementUnderTag("a", "");
          if (link && link->parent && IsBlankSubtree(link, false)) {
            Element* holder = link->parent;
            holder->UnwrapChild(link->GetID());
            holder->StyleChanged(0);
          }
        }
        EnsureParagraphs(this, nullptr);
        // Laid out again: the two parts and what follows them. A cell's content may have been
        // wrapped into paragraphs besides: the whole cell.
        if (!relayout) return;
        if (g->isCell || g->tagCode == kCaption) RelayoutEdited(g->firstChild, g->lastChild);
        else RelayoutEdited(reference, w);
      },
      ReportException);
}
