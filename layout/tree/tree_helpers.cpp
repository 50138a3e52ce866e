/*
 * Answers questions about an element's surroundings by following parent, sibling and child links
 * in loops, often through the NextInSubtree walk, which is started below the given top and ends on
 * null. The functions that fill a list append to it without clearing it first.
 * IsEarlierBlockBranch compares two chains built by CollectAncestors, IsOrContainsID adds the
 * element itself to what ContainsID searches, and ReverseChildren rewrites the links of the
 * children.
 */
#include "layout/tree/tree_helpers.h"

#include "foundation/internal_error.h"
#include "layout/flow/line_index.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"

namespace {

// The element and its descendants in document order; div elements are searched into but not
// listed below the top.
void AppendWithDescendants(Element* top, std::vector<Element*>& list) {
  list.push_back(top);
  for (Element* e = NextInSubtree(top, top); e; e = NextInSubtree(e, top)) {
    if (e->tagCode != tag_code::kDiv) list.push_back(e);
  }
}

bool IsRightToLeftRun(const Element* e) {
  return e->tagCode == tag_code::kText && e->text.HasQuestionOrExclamation();
}

}  // namespace

void GetCurrentBlockChildren(Element* element, std::vector<Element*>& list) {
  if (!element) return;
  Guarded("GetCurrentBlockChildren", [&] {
    Element* holder = element;
    Element* block = element->parent;
    // Climbs until the parent is a block, leaving in holder that block's child on the path. The
    // element itself is not tested, so a block passed in is its own holder.
    while (block && !block->isBlock) {
      holder = block;
      block = block->parent;
    }
    if (!block) return;
    Element* first = holder;
    while (first->prevSibling && !first->prevSibling->isBlock) first = first->prevSibling;
    Element* last = holder;
    while (last->nextSibling && !last->nextSibling->isBlock) last = last->nextSibling;
    // Ends on last, not on null, because a block may follow the run.
    for (Element* c = first;; c = c->nextSibling) {
      AppendWithDescendants(c, list);
      if (c == last) break;
    }
  });
}

bool ContainsBlock(Element* element, bool deep) {
  if (!element) return false;
  return Guarded("ContainsBlock", false, [&] {
    for (Element* e = NextInSubtree(element, element); e;
         e = deep ? NextInSubtree(e, element) : NextInSubtreeSkippingChildren(e, element)) {
      if (e->isBlock) return true;
    }
    return false;
  });
}

bool HasBlockChild(const Element* element, bool lookIntoCustom) {
  if (!element) return false;
  for (Element* c = element->firstChild; c; c = c->nextSibling) {
    if (c->isBlock) return true;
    if (!lookIntoCustom || c->tagCode != tag_code::kCustom) continue;
    // Down through nested custom elements only.
    for (Element* e = c->firstChild; e && e != c;) {
      if (e->isBlock) return true;
      // Only custom elements are entered: a div in a custom inside c is a hit, while a div in a
      // span inside c is not. Climbing back up to c ends the loop.
      if (e->tagCode == tag_code::kCustom && e->firstChild) {
        e = e->firstChild;
        continue;
      }
      while (e != c && !e->nextSibling) e = e->parent;
      if (e != c) e = e->nextSibling;
    }
  }
  return false;
}

Element* GetEnclosingHeadingOrParagraph(const Element* element) {
  if (!element) return nullptr;
  for (Element* a = element->parent; a; a = a->parent) {
    if (a->tagCode == tag_code::kP || (a->tagCode >= tag_code::kH1 && a->tagCode <= tag_code::kH6))
      return a;
  }
  return nullptr;
}

void CollectAncestors(const Element* element, std::vector<Element*>& list) {
  if (!element) return;
  for (Element* a = element->parent; a; a = a->parent) list.push_back(a);
}

bool IsEarlierBlockBranch(const Element* a, const Element* b) {
  if (!a || !b) return false;
  std::vector<Element*> chainA, chainB;
  CollectAncestors(a, chainA);
  CollectAncestors(b, chainB);
  // Both chains end at the root; walk them from there down.
  auto x = chainA.rbegin();
  auto y = chainB.rbegin();
  for (; x != chainA.rend() && y != chainB.rend(); ++x, ++y) {
    // In one tree, the first pair that differs are siblings under the last shared ancestor. The
    // chains leave out a and b themselves, so two children of one parent have equal chains and
    // give false.
    if (*x == *y) continue;
    if (!(*x)->isBlock && !(*y)->isBlock) return false;
    // Of many children, the parent's index knows their order without counting them.
    bool first = false;
    // With no index, or one that cannot order the pair, the positions in the parent decide.
    if (const flow::LineIndex* index = (*x)->parent ? flow::LineIndexOf(*(*x)->parent) : nullptr;
        index && index->Order(**x, **y, first))
      return first;
    return (*x)->GetIndexInParent() < (*y)->GetIndexInParent();
  }
  return false;
}

bool HasRightToLeftText(Element* element, bool deep) {
  if (!element) return false;
  // An img counts only as the element passed in; images below it are not tested.
  if (element->tagCode == tag_code::kImg && element->IsAtBlockStart(nullptr, FALSE, FALSE))
    return true;
  if (IsRightToLeftRun(element)) return true;
  // Children are text runs to test or, with deep, elements to search through.
  for (Element* e = NextInSubtree(element, element); e;) {
    if (IsRightToLeftRun(e)) return true;
    e = deep ? NextInSubtree(e, element) : NextInSubtreeSkippingChildren(e, element);
  }
  return false;
}

Element* GetInnermostListItem(Element* li) {
  for (Element* e = li; e && e->tagCode == tag_code::kLi;) {
    Element* last = e->GetLastChild();
    if (!last) return nullptr;
    if (last->tagCode != tag_code::kUl && last->tagCode != tag_code::kOl) return e;
    // Goes on to the last child of the nested list: for an li ending in a ul whose last li holds
    // text, that inner li is returned. A list ending in something other than an li leaves the loop
    // with null.
    e = last->GetLastChild();
  }
  return nullptr;
}

void ReverseChildren(Element* element) {
  if (!element || element->childCount < 2) return;
  std::vector<Element*> children;
  for (Element* c = element->firstChild; c; c = c->nextSibling) children.push_back(c);
  element->DetachChildren();
  // Linking each one at the front turns 1, 2, 3 into 1, then 2 1, then 3 2 1. The vector keeps the
  // children reachable once they are detached.
  for (Element* c : children) element->LinkFirst(c);
}

bool IsOrContainsID(const Element* element, DWORD id) {
  if (!element) return false;
  return element->GetID() == id || ContainsID(element, id);
}

bool ContainsID(const Element* element, DWORD id) {
  if (!element) return false;
  auto* top = const_cast<Element*>(element);
  for (Element* e = NextInSubtree(top, top); e; e = NextInSubtree(e, top)) {
    if (e->GetID() == id) return true;
  }
  return false;
}
