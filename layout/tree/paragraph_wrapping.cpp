#include "layout/tree/paragraph_wrapping.h"

#include <vector>

#include "foundation/internal_error.h"
#include "layout/kinds/element_factory.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_helpers.h"

namespace {

Element* NewParagraph(const Element* like) {
  return CreateElement("p", like->creationContext, like->root, like->owner);
}

bool StaysInPlace(const Element* e) {
  return e->tagCode == tag_code::kScript || e->tagCode == tag_code::kNoscript ||
         e->tagCode == tag_code::kComment;
}

bool IsSpaceRun(const Element* e) {
  if (e->tagCode != tag_code::kText || e->text.IsEmpty()) return false;
  for (const char* c = e->text.GetBuffer(); *c; ++c)
    if (*c != ' ') return false;
  return true;
}

bool HoldsOnlySpaceRuns(const Element* e) {
  for (const Element* c = e->firstChild; c; c = c->nextSibling)
    if (!IsSpaceRun(c)) return false;
  return e->firstChild != nullptr;
}

bool IsCellOrCaption(const Element* e) {
  return e->tagCode == tag_code::kTd || e->tagCode == tag_code::kTh ||
         e->tagCode == tag_code::kCaption;
}

}  // namespace

void MoveToBlock(Element* element, Element* target) {
  if (!element || !target || !element->parent) return;
  Guarded("MoveToBlock", [&] {
    Element* parent = element->parent;
    if (!element->IsLinked()) return;
    // The run is fixed before anything moves, so a target inside the same parent cannot make
    // the walk meet the moved children again. It ends before the target or the child that
    // holds it.
    const Element* holder = parent->ChildHolding(target);
    std::vector<Element*> run;
    for (Element* c = element; c; c = c->nextSibling) {
      if (c != element && c->isBlock) break;
      if (c == holder) break;
      run.push_back(c);
    }
    for (Element* c : run) {
      parent->RemoveChild(c->GetID(), FALSE, FALSE);
      target->InsertChild(c, 0, TRUE);
    }
    if (!run.empty()) target->StyleChanged(0);
  });
}

void WrapInlineChildren(Element* element) {
  if (!element) return;
  if (element->tagCode != tag_code::kBody && !HasBlockChild(element, false)) return;
  Element* paragraph = nullptr;
  std::vector<Element*> made;
  for (Element* c = element->firstChild; c;) {
    Element* next = c->nextSibling;
    if (c->isBlock || HasBlockChild(c, true)) {
      paragraph = nullptr;
    } else if (!StaysInPlace(c)) {
      if (!paragraph) {
        paragraph = NewParagraph(element);
        if (!paragraph) break;
        element->InsertChild(paragraph, c->GetID(), TRUE);
        made.push_back(paragraph);
      }
      element->UnlinkChild(c);
      paragraph->AppendChild(c);
    }
    c = next;
  }
  // Spaces alone between blocks (the line breaks of indented markup, after a script) are no
  // paragraph of their own.
  for (Element* p : made)
    if (HoldsOnlySpaceRuns(p)) element->RemoveChild(p->GetID(), TRUE, FALSE);
  element->StyleChanged(0);
}

void EnsureParagraphs(Element* element, Element* cell) {
  if (!cell && element) {
    bool inTable = false;
    for (Element* a = element->parent; a && !inTable; a = a->parent)
      inTable = a->tagCode == tag_code::kTable;
    // The cell nearest the element, so that a nested table's cell is the one wrapped.
    if (inTable) {
      for (Element* a = element->parent; a && !cell; a = a->parent) {
        if (IsCellOrCaption(a)) cell = a;
      }
    }
  }
  if (cell) WrapInlineChildren(cell);
}

int SplitAtBlockChildren(Element* element) {
  if (!element || !element->parent) return 0;
  Element* parent = element->parent;
  DWORD reference = element->GetID();
  Element* paragraph = nullptr;
  int result = 0;
  auto place = [&](Element* e) {
    result = parent->InsertChild(e, reference, TRUE);
    reference = e->GetID();
  };
  for (Element* c = element->firstChild; c;) {
    Element* next = c->nextSibling;
    if (!c->isBlock && !paragraph) paragraph = NewParagraph(element);
    element->UnlinkChild(c);
    if (c->isBlock || !paragraph) {
      // Without a paragraph (out of memory) the child moves as it is: nothing is lost.
      if (paragraph) place(paragraph);
      paragraph = nullptr;
      place(c);
    } else {
      paragraph->AppendChild(c);
    }
    c = next;
  }
  if (paragraph) place(paragraph);
  return result;
}
