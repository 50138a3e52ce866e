/*
 * Repairs the element tree in two walks that change it as they go: one normalises blocks and lifts
 * line breaks out of inline elements, the other adds empty text runs as caret places. Both read a
 * child's next sibling before handling the child, so moves and insertions around it do not derail
 * the walk. MoveOutUntil does the lifting, and IsLastElementInBlock tells the caret walk where a
 * block ends.
 */
#include <vector>

#include "foundation/internal_error.h"
#include "layout/kinds/element_factory.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"

// The structure repairs after loads, pastes and style commands. Every walk keeps its own stack:
// the tree's depth comes from the document.

namespace {

using namespace tag_code;

constexpr const char* kNoBreakSpace = "\xC2\xA0";

Element* NewRun(const Element* like) {
  return CreateElement("", like->creationContext, like->root, like->owner);
}

// The topmost of the inline elements that hold the element, the element included.
Element* OutermostInline(Element* element) {
  Element* top = element;
  while (top->parent && top->parent->isInline) top = top->parent;
  return top;
}

bool HoldsOnlyEmptyRuns(const Element* e) {
  for (Element* c = e->firstChild; c; c = c->nextSibling) {
    if (!c->IsEmptyTextRun()) return false;
  }
  return true;
}

// Steps of NormalizeChildren that a block takes before its children are normalised.
void NormalizeBlock(Element* e) {
  if (e->tagCode == kP && e->childCount == 1 && e->firstChild->tagCode == kText) {
    StrBuf& text = e->firstChild->text;
    if (text.Equals(" ") || text.Equals(kNoBreakSpace)) text.Empty();
  }
  // A paragraph that carries attributes (class, style, id, lang) stays: unwrapping would
  // lose them.
  if (e->isCell && e->childCount == 1 && e->firstChild->tagCode == kP &&
      e->firstChild->GetAttributeCount() == 0)
    e->UnwrapChild(e->firstChild->GetID());
  if (e->tagCode == kForm) {
    // Inline content directly in a form, here any non-block child but an empty run, sends all the
    // children into one wrapper: a p, or a div when blocks are among them.
    bool inlineContent = false, blocks = false;
    for (Element* c = e->firstChild; c; c = c->nextSibling) {
      if (c->isBlock) blocks = true;
      else if (!c->IsEmptyTextRun()) inlineContent = true;
    }
    if (!inlineContent) return;
    Element* wrapper = CreateElement(blocks ? "div" : "p", e->creationContext, e->root, e->owner);
    if (!wrapper) return;
    // With no reference and forward set, the first child is appended and each later one goes after
    // the one before, so the order is kept.
    e->MoveChildren(wrapper, 0, TRUE, 0, 0);
    e->AppendChild(wrapper);
    e->StyleChanged(1);
  }
}

bool IsCaretUnit(const Element* e) {
  if (e->tagCode == kBr || e->tagCode == kImg) return true;
  return (e->tagCode == kA || e->tagCode == kCustom) && HoldsOnlyEmptyRuns(e);
}

void InsertRunBefore(Element* e) {
  if (!e->parent) return;
  if (Element* run = NewRun(e)) {
    if (!e->parent->InsertChild(run, e->GetID(), FALSE)) delete run;
  }
}

void InsertRunAfter(Element* e) {
  if (!e->parent) return;
  if (Element* run = NewRun(e)) {
    if (!e->parent->InsertChild(run, e->GetID(), TRUE)) delete run;
  }
}

}  // namespace

// Each pass lifts the element one level. From the middle of its parent it splits the parent: in a
// p, a b holding x, br, y becomes b(x), br, b(y). The loop then goes on until stop has been split,
// or ends after one level when stop is null. At either edge no split is needed: the element goes
// beside the parent and the call ends.
void Element::MoveOutUntil(Element* stop, BOOL unwrap) {
  Guarded("Element::MoveOutUntil", [&] {
    for (;;) {
      Element* from = parent;
      Element* to = from ? from->parent : nullptr;
      if (!to) return;
      if (from->childCount == 1 && unwrap) {
        to->UnwrapChild(from->GetID());
        return;
      }
      if (from->firstChild == this || from->lastChild == this) {
        bool after = from->lastChild == this && from->firstChild != this;
        from->UnlinkChild(this);
        to->InsertChild(this, from->GetID(), after);
        return;
      }
      Element* copy = from->Clone();
      if (!copy) return;
      // InsertChild refuses an element that still counts as linked; without a parent the copy
      // cannot.
      copy->parent = nullptr;
      to->InsertChild(copy, from->GetID(), FALSE);
      while (from->firstChild != this) {
        Element* c = from->firstChild;
        from->UnlinkChild(c);
        copy->AppendChild(c);
      }
      from->UnlinkChild(this);
      to->InsertChild(this, from->GetID(), FALSE);
      if (!stop || stop == from) return;
    }
  }, ReportException);
}

// Climbs while nothing follows at each level and returns the nearest ancestor of a listed kind:
// for x last in a b that ends a p, the p. Null when a sibling follows or no such ancestor exists.
Element* Element::IsLastElementInBlock(BOOL skipBlank, BOOL divCounts) {
  for (Element* e = this; e->parent; e = e->parent) {
    for (Element* s = e->nextSibling; s; s = s->nextSibling) {
      if (!skipBlank || !s->IsEmptyTextRun()) return nullptr;
    }
    Element* a = e->parent;
    if (a->isTablePart || a->isList || a->isHeading || a->tagCode == kP || a->tagCode == kLi ||
        a->tagCode == kAddress || a->tagCode == kBlockquote || a->tagCode == kBody ||
        (divCounts && a->tagCode == kDiv))
      return a;
  }
  return nullptr;
}

void Element::NormalizeChildren() {
  Guarded("Element::NormalizeChildren", [&] {
    struct Frame {
      Element* element;
      Element* next;
    };
    std::vector<Frame> stack;
    auto enter = [&](Element* e) {
      if (!e->isInline && !e->isBlock) return;
      // Done before firstChild is read, since it may wrap or unwrap the children to be walked.
      if (e->isBlock) NormalizeBlock(e);
      stack.push_back({e, e->firstChild});
    };
    enter(this);
    while (!stack.empty()) {
      Frame& frame = stack.back();
      Element* child = frame.next;
      if (!child) {
        stack.pop_back();
        continue;
      }
      frame.next = child->nextSibling;
      Element* holder = frame.element;
      // Unwrap is off, so the holder, whose frame is still on the stack, is not deleted. A split
      // moves only the siblings before the break, so the saved next one stays in the holder.
      if (holder->isInline && child->tagCode == kBr)
        child->MoveOutUntil(OutermostInline(holder), FALSE);
      else
        enter(child);  // may push: `frame` is not used after it
    }
  }, ReportException);
}

// state is 2 after a p opens or a caret unit passes, while a run is still wanted, and 1 after text
// or an added run. In a p holding only a br, the br gets a run before it, sets 2 again and, being
// last in the block, gets one after it.
void Element::InsertCaretPlaces(int& state) {
  Guarded("Element::InsertCaretPlaces", [&] {
    // What an element does once its children (if walked) are done.
    auto leave = [&](Element* e) {
      bool unit = e->isInline || e->tagCode == kBr || e->tagCode == kCustom;
      if (state == 2 && unit && (e->tagCode == kBr || HoldsOnlyEmptyRuns(e)) &&
          e->IsLastElementInBlock(FALSE, FALSE)) {
        InsertRunAfter(e);
        state = 1;
      }
      if (e->isBlock && e->lastChild && e->lastChild->isInline) {
        if (Element* run = NewRun(e)) {
          if (e->AppendChild(run)) state = 1;
          else delete run;
        }
      }
    };
    // Whether the element's children are walked.
    auto enter = [&](Element* e) {
      if (e->tagCode == kText) {
        state = 1;
        return false;
      }
      if (IsCaretUnit(e)) {
        if (state == 2) InsertRunBefore(e);
        state = 2;
        return false;
      }
      if (e->tagCode == kP) state = 2;
      else if (e->isInline && state == 2) InsertRunBefore(e);
      return e->firstChild != nullptr;
    };

    struct Frame {
      Element* element;
      Element* next;
    };
    std::vector<Frame> stack;
    auto visit = [&](Element* e) {
      if (enter(e)) stack.push_back({e, e->firstChild});
      else leave(e);
    };
    visit(this);
    while (!stack.empty()) {
      Frame& frame = stack.back();
      Element* child = frame.next;
      if (!child) {
        Element* done = frame.element;
        stack.pop_back();
        leave(done);
        continue;
      }
      frame.next = child->nextSibling;
      visit(child);  // may push: `frame` is not used after it
    }
  }, ReportException);
}
