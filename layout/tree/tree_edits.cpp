// The tree edits of the editing operations: splitting an element, moving children between
// elements, wrapping and swapping, and the caret places edits leave behind.
#include "layout/tree/tree_edits.h"

#include <vector>

#include "foundation/internal_error.h"
#include "layout/kinds/element_factory.h"
#include "layout/tree/element.h"
#include "layout/tree/element_registry.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"

namespace {

using namespace tag_code;

Element* Make(const Element* like, const char* tag) {
  return CreateElement(tag, like->creationContext, like->root, like->owner);
}

bool IsFloatedRightImage(const Element* e) {
  return e->tagCode == kImg && e->IsFloat() && e->Style().floatValue.value == kFloatRight;
}

// The first element of the run of non-block siblings that holds the element.
Element* RunStart(Element* e) {
  while (e->prevSibling && !e->prevSibling->isBlock) e = e->prevSibling;
  return e;
}

}  // namespace

void RelayoutEdited(Element* first, Element* last) {
  if (!first) return;
  // last is passed to IsLiveElement before anything is read through it, since the edit may have
  // deleted it. A null last, or one under another parent, falls through to the layout of the whole
  // document.
  const bool inTree = first->IsLinked() && last &&
                      first->IsLiveElement(last) && last->IsLinked() &&
                      first->parent == last->parent;
  if (inTree) {
    first->parent->RelayoutChildren(first, last);
    return;
  }
  if (Element* r = first->root) r->Relayout(nullptr);
}

void RestyleInList(Element* element) {
  if (!element) return;
  element->StyleChanged(1);
  if (element->nextSibling) element->nextSibling->StyleChanged(1);
}

Element* LastRestyledInList(Element* element) {
  return element && element->nextSibling ? element->nextSibling : element;
}

bool ClassMatches(const Element* element, const CString& className) {
  if (className.IsEmpty()) return true;
  CString value;
  element->GetAttribute("class", value);
  return value == className;
}

Element* NearestCell(const Element* element) {
  if (Element* td = element->FindAncestorByTag(kTd)) return td;
  if (Element* caption = element->FindAncestorByTag(kCaption)) return caption;
  return element->FindAncestorByTag(kTh);
}

Element* FindFormatAncestor(Element* element, LONG code, Element* templateElement) {
  const bool byName = code == kMap || code == kObject || code == kCustom;
  CString wantedClass;
  if (templateElement) templateElement->GetAttribute("class", wantedClass);
  for (Element* a = element->parent; a; a = a->parent) {
    if (!byName) {
      if (a->tagCode == code) return a;
      continue;
    }
    // Without a template no ancestor gets past this test, so the by-name codes then give null.
    // With a template of class "x", an ancestor of class "y" is passed over and the search goes on
    // upwards.
    if (!templateElement || a->GetTagName() != templateElement->GetTagName()) continue;
    CString cls;
    a->GetAttribute("class", cls);
    if (cls.IsEmpty() || cls == wantedClass) return a;
  }
  return nullptr;
}

Element* WrapInFormat(Element* element, LONG code, Element* templateElement) {
  Element* holder = element ? element->parent : nullptr;
  if (!holder) return nullptr;
  Element* wrapper = nullptr;
  if (templateElement) {
    wrapper = templateElement->Clone();
  } else if (const char* name = FormatWrapperName(code)) {
    wrapper = Make(element, name);
  }
  if (!wrapper) return nullptr;
  wrapper->parent = nullptr;  // a copy still names the template's parent
  // The wrapper takes the element's place first, which keeps the position among the siblings, and
  // the element then goes inside it. Until the replacement succeeds the wrapper belongs to this
  // function, which deletes it on failure.
  if (!holder->ReplaceChild(element->GetID(), wrapper)) {
    delete wrapper;
    return nullptr;
  }
  wrapper->InheritStyle(holder, 1);
  wrapper->AppendChild(element);
  element->InheritStyle(wrapper, 1);
  return wrapper;
}

const char* FormatWrapperName(LONG code) {
  switch (code) {
    case kSpan: return "span";
    case kStrong: return "strong";
    case kEm: return "em";
    case kB: return "b";
    case kI: return "i";
    default: return nullptr;
  }
}

Element* NewParagraphHolding(const Element* like, Element*& run) {
  Element* p = Make(like, "p");
  run = p ? Make(like, "") : nullptr;
  if (!run || !p->AppendChild(run)) {
    // run is reset below so that the caller is not left with a pointer to the deleted run. On
    // success the paragraph is in no tree yet, and the caller has to insert or delete it.
    delete run;
    delete p;
    run = nullptr;
    return nullptr;
  }
  return p;
}

// Splits after the given child, which stays here with those before it: with children 1, 2, 3, 4
// and childId 2, this element keeps 1 and 2, and the new one after it takes 3 and 4. When childId
// names the last child, no children move.
Element* Element::BreakElement(DWORD childId, BOOL force) {
  if (!childId || !parent || (!splitWhenEmpty && !force && !firstChild)) return nullptr;
  Element* child = GetChildRelative(childId, 0);
  if (!child) return nullptr;
  Element* second = Make(this, GetTagName().GetString());
  if (!second) return nullptr;
  second->InheritStyle(this, 3);
  second->CopyStyleFrom(*this);
  if (!parent->InsertChild(second, GetID(), TRUE)) {
    delete second;
    return nullptr;
  }
  // nextSibling is read afresh each turn, because unlinking a child brings the following one up
  // behind the split point; linking at the end keeps the order.
  while (Element* c = child->nextSibling) {
    UnlinkChild(c);
    c->parent = second;
    second->LinkLast(c);
  }
  // A nonzero group shared by both pieces is what lets ChangeWrappedInlineElement find the
  // siblings it copies attributes to.
  second->SetWrapGroup(GetWrapGroup());
  if (tagCode == kDd && (!second->firstChild || second->firstChild->tagCode != kText)) {
    if (Element* run = Make(this, "")) {
      if (second->InsertChild(run, 0, FALSE)) run->InheritStyle(second, 1);
      else delete run;
    }
  }
  return second;
}

void Element::RemoveElement(Element* child, BOOL destroy) {
  if (child && child->parent) child->parent->RemoveChild(child->GetID(), destroy, FALSE);
}

BOOL Element::RemoveIfEmpty(Element* element) {
  if (!element || !element->parent || !element->IsLiveElement(element)) return FALSE;
  return Guarded(
      "RemoveIfEmpty", FALSE,
      [&]() -> BOOL {
        // Follows the chain of only children down to its end and judges what is there. A p holding
        // a span with an empty run is deleted whole, while one with a br at the bottom stays. Two
        // children at any step count as not empty, even if both are empty runs.
        Element* e = element;
        while (e->childCount == 1) e = e->firstChild;
        if (e->childCount > 1) return FALSE;
        const bool content = (e->tagCode == kText && !e->text.IsEmpty()) || e->tagCode == kBr ||
                             e->tagCode == kImg || e->tagCode == kHr;
        if (content) return FALSE;
        element->parent->DeleteElement(element);
        return TRUE;
      },
      ReportException);
}

void Element::MoveElementAndParentTo(Element* container) {
  if (!container) return;
  Guarded(
      "MoveElementAndParentTo",
      [&] {
        Element* held = this;  // the block's child on the path
        Element* block = this;
        while (block && !block->isBlock) {
          held = block;
          block = block->parent;
        }
        if (!block) return;
        // An li or cell stays where it is: its children go into the container, which then becomes
        // its child, so the list or table around it keeps its structure.
        if (block->tagCode == kLi || block->isCell) {
          block->MoveChildren(container, 0, TRUE, 0, 0);
          block->AppendChild(container);
          return;
        }
        if (block->tagCode == kP) {
          Element* p = block;
          if (Element* br = p->FindDescendantByTag(kBr, FALSE); br && br != p) {
            Element* piece = nullptr;
            if (br->parent) br->parent->BreakElementUpTo(piece, p->GetID(), br->GetID());
            if (br->parent) br->parent->DeleteElement(br);
            // The split can leave this element in another p than the one found above, so the
            // nearest p is looked up again and that one is wrapped.
            if (Element* nearest = FindAncestorByTag(kP)) p = nearest;
          }
          if (!p->parent) return;
          Element* holder = p->parent;
          // The container goes in while p is still linked, as p's ID is the reference for the
          // place; only then is p taken out and put inside.
          holder->InsertChild(container, p->GetID(), TRUE);
          container->InheritStyle(holder, 1);
          holder->UnlinkChild(p);
          container->AppendChild(p);
          return;
        }
        if (held == block) return;
        Element* first = RunStart(held);
        block->InsertChild(container, first->GetID(), FALSE);
        container->InheritStyle(block, 1);
        for (Element* c = first; c && !c->isBlock;) {
          Element* next = c->nextSibling;
          block->UnlinkChild(c);
          // The br ends the run: it is deleted instead of moved, and the siblings after it stay in
          // the block.
          if (c->tagCode == kBr) {
            DeleteElement(c);
            break;
          }
          container->AppendChild(c);
          c = next;
        }
      },
      ReportException);
}

void Element::AddBrother(Element* destination, DWORD referenceId, BOOL after, DWORD startId) {
  if (!destination || destination == this) return;
  bool moving = false;
  for (Element* c = firstChild; c;) {
    Element* next = c->nextSibling;
    // Nothing moves until the start child is met, so an unknown startId leaves the children alone.
    // From there a block ends the move, unless it is the start child itself.
    if (!moving && c->GetID() == startId) moving = true;
    if (moving) {
      if (c->isBlock && c->GetID() != startId) break;
      // The target, or the child holding it, stays: it cannot move into itself.
      if (c == destination || destination->IsDescendantOf(c)) break;
      UnlinkChild(c);
      destination->InsertChild(c, referenceId, after);
      c->InheritStyle(destination, 1);
      // In their order: each next one after the one just moved.
      if (referenceId && after) referenceId = c->GetID();
    }
    c = next;
  }
}

void Element::InsertElement(Element* newElement) {
  if (!newElement || !parent) return;
  Element* holder = parent;
  // The new element is placed by this one's ID before this one is unlinked, which keeps the
  // position. If the insert is refused, this element is not unlinked at all.
  if (!holder->InsertChild(newElement, GetID(), TRUE)) return;
  holder->UnlinkChild(this);
  newElement->AppendChild(this);
  newElement->StyleChanged(1);
}

void Element::SwitchParent() {
  if (!parent || !parent->parent) return;
  // The parent is copied before MoveOutUntil, which can change what parent points to. The children
  // then go into the copy and the copy under this element, so the two nest the other way round.
  Element* copy = parent->Clone();
  if (!copy) return;
  MoveOutUntil(nullptr, TRUE);
  copy->parent = nullptr;
  MoveChildren(copy, 0, TRUE, 0, 0);
  AppendChild(copy);
}

Element* Element::InsertTextBlock() {
  return Guarded(
      "Element::InsertTextBlock", static_cast<Element*>(nullptr),
      [&]() -> Element* {
        if (!parent) return nullptr;
        const BOOL after = caretOffset != 0;
        Element* run = nullptr;
        Element* made = nullptr;
        if (tagCode == kImg) {
          run = Make(this, "");
          if (!run) return nullptr;
          Element* beside = this;
          Element* link = FindAncestorByTag(kA);
          // Where the img is at its link's edge on the side of the insertion, the run goes outside
          // the link. With caretOffset 1 and the img last in its a, the run lands after the a.
          if (link && link->parent && IsFirstOrLastElementOf(link, !after, TRUE)) beside = link;
          if (!beside->parent->InsertChild(run, beside->GetID(), after)) {
            delete run;
            return nullptr;
          }
          made = run;
        } else {
          made = NewParagraphHolding(this, run);
          if (!made) return nullptr;
          if (!parent->InsertChild(made, GetID(), after)) {
            delete made;
            return nullptr;
          }
        }
        RestyleInList(made);
        MakeCurrent(run);
        RelayoutEdited(made, LastRestyledInList(made));
        return run;
      },
      ReportException);
}

BOOL Element::AppendEmptyTextIfNeeded() {
  // Whether something was added is read from the growth of the registry, so without a registry the
  // answer is FALSE even though InsertCaretPlaces still runs.
  const int before = registry ? registry->GetCount() : 0;
  int state = 2;
  InsertCaretPlaces(state);
  return registry && registry->GetCount() > before;
}

BOOL Element::EnsureLeadingEmptyText() {
  BOOL added = FALSE;
  for (Element* e = this; e; e = NextInSubtree(e, this)) {
    // Childless elements are skipped here, since the loop below would find no child to disprove
    // onlyRightFloats and would count them too.
    if (!(e->isInline || e->tagCode == kCustom) || !e->firstChild) continue;
    bool onlyRightFloats = true;
    for (Element* c = e->firstChild; c && onlyRightFloats; c = c->nextSibling)
      onlyRightFloats = IsFloatedRightImage(c);
    if (!onlyRightFloats) continue;
    if (Element* run = Make(e, "")) {
      if (!e->InsertChild(run, 0, FALSE)) {
        delete run;
        continue;
      }
      e->StyleChanged(0);
      added = TRUE;
    }
  }
  return added;
}
