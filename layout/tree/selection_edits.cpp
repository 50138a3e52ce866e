// What deleting a selection removes, and the formatting of a selected image. The text run
// answers for its own characters.
#include <vector>

#include "foundation/internal_error.h"
#include "layout/kinds/element_factory.h"
#include "layout/kinds/table_kinds.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_edits.h"

namespace {

using namespace tag_code;

constexpr char kNoBreakSpace[] = "\xC2\xA0";

bool IsCellOrCaption(const Element* e) { return e->isCell || e->tagCode == kCaption; }

bool AllCellsMarked(Element* table) {
  auto* t = dynamic_cast<CTableElement*>(table);
  if (!t) return false;
  std::vector<Element*> cells;
  t->GetCells(cells, kTr, -1);
  if (cells.empty()) return false;
  for (Element* c : cells) {
    if (!c->cellSelected) return false;
  }
  return true;
}

Element* NewRun(const Element* like, const char* text) {
  Element* run = CreateElement("", like->creationContext, like->root, like->owner);
  if (run) run->text = text;
  return run;
}

// A cell of the cell selection keeps one no-break space.
void EmptyMarkedCell(Element* cell) {
  cell->RemoveChildren(TRUE);
  if (Element* run = NewRun(cell, kNoBreakSpace)) {
    if (!cell->AppendChild(run)) delete run;
  }
  cell->cellSelected = FALSE;
}

// The answer an element gives before its children are asked: 1 remove me, 0 keep me, -1 ask
// the children.
int AnswerBeforeChildren(Element* e) {
  if (e->tagCode == kText) return e->RemoveEmptyContent();
  if (e->selectionUnit && e->selected) return 1;
  if (e->tagCode == kTable && AllCellsMarked(e)) return 1;
  if (IsCellOrCaption(e) && e->cellSelected) {
    EmptyMarkedCell(e);
    return 0;
  }
  return -1;
}

// The answer once the children that answered 1 went.
int AnswerAfterChildren(Element* e, bool hadChildren) {
  if (hadChildren && !e->firstChild) {
    if (IsCellOrCaption(e) && !e->selected) {
      if (Element* run = NewRun(e, "")) {
        if (!e->AppendChild(run)) delete run;
      }
    } else {
      return 1;
    }
  }
  e->selected = FALSE;
  e->cellSelected = FALSE;
  return 0;
}

}  // namespace

BOOL Element::RemoveEmptyContent() {
  const int own = AnswerBeforeChildren(this);
  if (own >= 0) return own;
  // Children first, depth first in a loop; a child that answers 1 goes at once.
  struct Frame {
    Element* element;
    Element* next;
    bool hadChildren;
  };
  std::vector<Frame> stack{{this, firstChild, firstChild != nullptr}};
  int answer = 0;
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (Element* child = frame.next) {
      frame.next = child->nextSibling;
      const int first = AnswerBeforeChildren(child);
      if (first < 0) {
        stack.push_back({child, child->firstChild, child->firstChild != nullptr});
        continue;  // `frame` is not used after the push
      }
      if (first == 1) frame.element->DeleteElement(child);
      continue;
    }
    Element* done = frame.element;
    const bool hadChildren = frame.hadChildren;
    stack.pop_back();
    answer = AnswerAfterChildren(done, hadChildren);
    if (answer == 1 && !stack.empty()) stack.back().element->DeleteElement(done);
  }
  return answer;
}

BOOL Element::DoSelection(LONG code, BOOL apply, Element* templateElement) {
  if (tagCode != kImg) return FALSE;
  return Guarded(
      "Element::DoSelection", FALSE,
      [&]() -> BOOL {
        Element* match = FindFormatAncestor(this, code, templateElement);
        if (!apply) {
          if (!match) return FALSE;
          JumpOut(match->GetID(), TRUE);
          StyleChanged(0);
          return FALSE;
        }
        if (match) return FALSE;
        return WrapInFormat(this, code, templateElement) ? TRUE : FALSE;
      },
      ReportException);
}
