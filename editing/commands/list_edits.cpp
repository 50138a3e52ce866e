/*
 * Builds, moves and removes elements for the list and indentation commands. No helper here
 * announces the edit to the document, so callers do that first. MoveAllChildren leaves its emptied
 * source in the tree for the caller to Discard, while Dissolve discards its own.
 */
#include "editing/commands/list_edits.h"

#include "layout/kinds/element_factory.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"

namespace list_edits {

using namespace tag_code;

bool IsList(const Element* e) { return e && (e->tagCode == kUl || e->tagCode == kOl); }

Element* NearestList(Element* e) {
  while (e && !IsList(e)) e = e->parent;
  return e;
}

Element* MakeLike(const Element* like, const char* tag) {
  return CreateElement(tag, like->creationContext, like->root, like->owner);
}

Element* CopyOfList(const Element* list) {
  Element* copy = MakeLike(list, list->GetTagName().str().c_str());
  if (copy) copy->attributes = list->attributes;
  // Source and copy can stand in one document, where an id must be unique.
  if (copy) copy->attributes.Remove("id");
  return copy;
}

void PlaceBeside(Element* element, Element* reference, bool after) {
  element->MoveCurrentElementTo(reference->parent, reference->GetID(), after);
}

void MoveAllChildren(Element* from, Element* to, bool atEnd) {
  // Moving to the start takes the last child first, so a, b, c arrive as c, then b c, then a b c.
  if (atEnd) {
    while (Element* c = from->firstChild) c->MoveCurrentElementTo(to, 0, TRUE);
  } else {
    while (Element* c = from->lastChild) c->MoveCurrentElementTo(to, 0, FALSE);
  }
}

void Dissolve(Element* element) {
  Element* holder = element->parent;
  if (!holder) return;
  while (Element* c = element->firstChild) {
    c->MoveCurrentElementTo(holder, element->GetID(), FALSE);
    c->StyleChanged(1);
  }
  Discard(element);
}

Element* SiblingPastEmptyRuns(Element* e, bool forward) {
  Element* s = forward ? e->nextSibling : e->prevSibling;
  while (s && s->IsEmptyTextRun()) s = forward ? s->nextSibling : s->prevSibling;
  return s;
}

bool IsNestedItem(const Element* li) {
  const Element* list = li->parent;
  if (!IsList(list)) return false;
  if (IsList(list->parent)) return true;
  // The li may be further up, as with a list in a div inside an item.
  for (const Element* a = list->parent; a; a = a->parent) {
    if (a->tagCode == kLi) return true;
  }
  return false;
}

bool HasNoCaretFormatting(const Element* e) {
  return e && (IsList(e) || e->tagCode == kDl || e->tagCode == kTable || e->tagCode == kImg);
}

void Discard(Element* e) {
  // An element without a parent is deleted at once, and null does nothing.
  if (e && e->parent) e->parent->RemoveChild(e->GetID(), TRUE, TRUE);
  else delete e;
}

}  // namespace list_edits
