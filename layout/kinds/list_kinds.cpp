#include "layout/kinds/list_kinds.h"

#include "foundation/internal_error.h"
#include "layout/kinds/element_factory.h"
#include "layout/tree/tag_codes.h"

namespace {

// How far a definition list moves what is neither dd nor dt, and how much wider it grows
// without such a child.
constexpr LONG kDefinitionIndent = 40;
constexpr LONG kDefinitionRoom = 10;

// A new empty text run first in the element, styled from it, when its first child is no text
// run.
void EnsureLeadingTextRun(Element* e) {
  if (!e || (e->firstChild && e->firstChild->tagCode == tag_code::kText)) return;
  Element* run = CreateElement("", e->creationContext, e->root, e->owner);
  if (!run) return;
  if (e->firstChild) e->InsertChild(run, e->firstChild->GetID(), FALSE);
  else e->AppendChild(run);
  run->InheritStyle(e, 1);
}

// A list's split: the new list's first item of the kind starts with a text run.
Element* BreakList(Element& list, DWORD childId, BOOL force, LONG itemCode,
                   const char* operation) {
  return Guarded(operation, static_cast<Element*>(nullptr), [&]() -> Element* {
    Element* piece = list.Element::BreakElement(childId, force);
    if (piece && piece->firstChild && piece->firstChild->tagCode == itemCode)
      EnsureLeadingTextRun(piece->firstChild);
    return piece;
  }, Element::ReportException);
}

}  // namespace

CULElement::CULElement(void* context) : Element(context) {
  ownLine = TRUE;
  splitWhenEmpty = FALSE;
  cursorKind = 0;
}

int CULElement::CalcLayout(CDC* dc, BOOL positionOnly, BOOL pass) {
  Element::CalcLayout(dc, positionOnly, pass);
  LONG number = 0;
  for (Element* c = firstChild; c; c = c->nextSibling) {
    if (c->tagCode == tag_code::kLi) static_cast<CLIElement*>(c)->itemNumber = ++number;
  }
  return 1;
}

Element* CULElement::BreakElement(DWORD childId, BOOL force) {
  return BreakList(*this, childId, force, tag_code::kLi, "CULElement::BreakElement");
}

CLIElement::CLIElement(void* context) : Element(context) {
  endsLine = TRUE;
  cursorKind = 0;
}

int CLIElement::GetIndex() {
  return Guarded("GetIndex-LI", 0, [&] { return CountSiblingsBefore().listItems; },
                 ReportException);
}

Element* CLIElement::BreakElement(DWORD childId, BOOL force) {
  if (childCount <= 1) return nullptr;
  if (childCount == 2 && firstChild->IsEmptyTextRun()) return nullptr;
  return Guarded("CLIElement::BreakElement", static_cast<Element*>(nullptr), [&]() -> Element* {
    Element* piece = Element::BreakElement(childId, force);
    if (piece && piece->tagCode == tag_code::kLi) EnsureLeadingTextRun(piece);
    return piece;
  }, ReportException);
}

CDLElement::CDLElement(void* context) : Element(context) {
  ownLine = TRUE;
  splitWhenEmpty = FALSE;
  cursorKind = 0;
}

int CDLElement::CalcLayout(CDC* dc, BOOL positionOnly, BOOL pass) {
  Element::CalcLayout(dc, positionOnly, pass);
  bool moved = false;
  for (Element* c = firstChild; c; c = c->nextSibling) {
    if (c->tagCode == tag_code::kDd || c->tagCode == tag_code::kDt) continue;
    moved = true;
    if (!Style().rtl) c->position.x += kDefinitionIndent;
  }
  box.right += moved ? kDefinitionIndent : kDefinitionRoom;
  return 1;
}

Element* CDLElement::BreakElement(DWORD childId, BOOL force) {
  return BreakList(*this, childId, force, tag_code::kDd, "CDLElement::BreakElement");
}
