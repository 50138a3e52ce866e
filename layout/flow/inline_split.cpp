// An inline element that does not fit on its line is split: it keeps the children that fit and
// a copy of it holds the rest. The pieces of one element share a wrap group and are joined
// again before the next layout.
#include <algorithm>
#include <vector>

#include "foundation/internal_error.h"
#include "layout/flow/box_values.h"
#include "layout/flow/layout_guard.h"
#include "layout/flow/layout_steps.h"
#include "layout/flow/word_breaks.h"
#include "layout/kinds/small_kinds.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_helpers.h"
#include "layout/tree/tree_walk.h"

namespace {

// Children at most this wide (an empty run) are passed over by a forced split.
constexpr LONG kSliver = 1;

// The margins a child's piece status lets count on its line.
LONG CountedMargins(Element& c) {
  if (!c.isInline) return c.margins.left + c.margins.right;
  LONG state = flow::WrapStateOf(c);
  return (flow::StartsHere(state) ? c.margins.left : 0) + (flow::EndsHere(state) ? c.margins.right : 0);
}

// A copy of the element holding `first` and the children from `later` on (`first` may be a new
// piece of a child, not linked yet); linked after the element while it is placed once as a
// middle piece, then handed back unlinked.
//
// The copy has the element's style already (its areas come from the parent), and a moved child
// inherits from it again: restyling the piece and its subtree would work the same style out
// again, once for every level of a nested split. Its children are laid out already (a split
// child by its own split), so it is placed, not laid out again: splitting an element nested n
// deep costs n pieces, not n subtrees.
Element* MakePiece(Element& e, Element* first, Element* later, int mode) {
  Element* piece = e.Clone();
  if (!piece) return &e;
  // Its areas, before the moved children take theirs from it.
  if (e.parent) piece->InheritStyle(e.parent, 4);
  std::vector<Element*> moved{first};
  for (Element* c = later; c; c = c->nextSibling) moved.push_back(c);
  for (Element* c : moved) {
    if (c->IsLinked() && c->parent == &e) e.UnlinkChild(c);
    if (mode == 0) {
      piece->AppendChild(c);
    } else {
      c->parent = piece;
      piece->LinkLast(c);
    }
  }
  if (e.parent) e.parent->InsertChild(piece, e.GetID(), TRUE);
  if (!e.GetWrapGroup()) e.SetWrapGroup(e.GetID());
  piece->SetWrapGroup(e.GetWrapGroup());
  piece->isWrappedPiece = TRUE;
  flow::PlacePiece(*piece, nullptr);
  if (e.parent) e.parent->UnlinkChild(piece);
  piece->parent = e.parent;
  piece->isWrappedPiece = FALSE;
  return piece;
}

// From a list of elements of one level, the pieces `depth` levels below: through first children
// (forward) or last children, each carrying the group of its level.
Element* DescendToPiece(Element* e, const std::vector<DWORD>& groups, size_t depth, bool forward) {
  for (size_t k = depth; k-- > 0;) {
    e = forward ? e->firstChild : e->lastChild;
    if (!e || e->GetWrapGroup() != groups[k]) return nullptr;
  }
  return e;
}

// The pieces of `self` in one direction, gathered level by level (Element::CollectAtLevel's
// walk): siblings of the same group, then, while the walk stands at its parent's end, the
// parent's pieces and the pieces inside them. With `firstOnly`, the walk ends at the first piece.
void CollectAtLevel(Element* self, bool forward, std::vector<Element*>& out,
                    bool firstOnly = false) {
  std::vector<DWORD> groups;
  Element* node = self;
  for (;;) {
    DWORD group = node->GetWrapGroup();
    if (!group) break;
    groups.push_back(group);
    for (Element* s = forward ? node->nextSibling : node->prevSibling;
         s && s->GetWrapGroup() == group; s = forward ? s->nextSibling : s->prevSibling) {
      Element* piece = DescendToPiece(s, groups, groups.size() - 1, forward);
      if (piece) out.push_back(piece);
      if (piece && firstOnly) return;
      node = s;
    }
    Element* p = node->parent;
    bool atEnd = p && (forward ? p->lastChild == node : p->firstChild == node);
    if (!atEnd || !p->isInline || !p->GetWrapGroup()) break;
    node = p;
  }
}

// -1 first piece, 1 last, 2 middle, 0 not split.
int Status(const std::vector<Element*>& before, const std::vector<Element*>& after) {
  if (before.empty() && after.empty()) return 0;
  if (before.empty()) return -1;
  if (after.empty()) return 1;
  return 2;
}

}  // namespace

LONG flow::PieceStatus(Element& e) {
  return Guarded(
      "Element::GetWrappedInlineBrothers", 0,
      [&] {
        if (!e.isInline || !e.GetWrapGroup()) return 0;
        std::vector<Element*> before, after;
        CollectAtLevel(&e, false, before, true);
        CollectAtLevel(&e, true, after, true);
        return Status(before, after);
      },
      Element::ReportException);
}

int Element::GetWrappedInlineBrothers(std::vector<Element*>& pieces) {
  pieces.clear();
  return Guarded(
      "Element::GetWrappedInlineBrothers", 0,
      [&] {
        if (!isInline || !GetWrapGroup()) return 0;
        std::vector<Element*> before, after;
        CollectAtLevel(this, false, before);
        CollectAtLevel(this, true, after);
        std::reverse(before.begin(), before.end());
        pieces = before;
        pieces.insert(pieces.end(), after.begin(), after.end());
        // Pieces of the run that the walk did not reach are no longer pieces of this element;
        // when every element of the group was reached, there are none to look for.
        if (CountWrapGroup(GetWrapGroup()) == pieces.size() + 1) return Status(before, after);
        std::vector<Element*> run;
        GetCurrentBlockChildren(this, run);
        for (Element* e : run) {
          if (e != this && e->GetWrapGroup() == GetWrapGroup() &&
              std::find(pieces.begin(), pieces.end(), e) == pieces.end())
            e->SetWrapGroup(0);
        }
        return Status(before, after);
      },
      ReportException);
}

Element* Element::WrapToWidth(LONG& freeWidth, int mode) {
  if (!isInline) return this;
  flow::LayoutDepth depth;
  if (depth.TooDeep()) return this;
  if (wrapState == -2) wrapState = flow::WrapStateOf(*this);
  LONG lead = 0;
  if (flow::StartsHere(wrapState)) {
    RECT b = flow::Borders(*this), p = flow::Paddings(*this);
    lead = p.left + b.left;
    // A q's opening mark stands before its content too.
    if (tagCode == tag_code::kQ) lead += static_cast<CQElement*>(this)->markWidth;
  }
  if (mode == 0) {
    LONG sum = 0;
    for (Element* c = firstChild; c; c = c->nextSibling) {
      if (c->IsFloat()) continue;
      const LONG margins = CountedMargins(*c);
      const LONG before = sum;
      sum += flow::Width(c->box) + margins;
      if (sum == freeWidth) {
        if (!c->nextSibling) return this;
        box.right = sum;
        return MakePiece(*this, c->nextSibling, c->nextSibling->nextSibling, 0);
      }
      if (sum < freeWidth) continue;
      LONG rest = freeWidth - before - margins;
      Element* split = c->WrapToWidth(rest, 0);
      if (split == c) {
        SIZE word{};
        GetFirstWordExtent(c, word);
        if (word.cx > 0 && word.cx <= rest) split = c->WrapToWidth(rest, 1);
      }
      if (split != c) {
        box.right = before + flow::Width(c->box);
        // A run whose rest went into its next sibling leaves that sibling to start the piece.
        if (split) return MakePiece(*this, split, c->nextSibling, 0);
        Element* next = c->nextSibling;
        return next ? MakePiece(*this, next, next->nextSibling, 0) : this;
      }
      if (before > 0) {
        box.right = before;
        return MakePiece(*this, c, c->nextSibling, 0);
      }
      return this;
    }
    return this;
  }
  // Forced: something must move to the next line.
  freeWidth -= lead;
  Element* c = GetFirstChild(TRUE);
  if (!c) return this;
  if (flow::Width(c->box) < 2) {
    LONG sum = lead;
    Element* d = firstChild;
    while (d && (d->IsFloat() || flow::Width(d->box) <= kSliver)) {
      sum += flow::Width(d->box);
      d = d->nextSibling;
    }
    if (!d || !d->nextSibling) return this;
    box.right = sum + flow::Width(d->box);
    return MakePiece(*this, d->nextSibling, d->nextSibling->nextSibling, 1);
  }
  if (c->breakable) {
    Element* split = c->WrapToWidth(freeWidth, 1);
    if (split != c) {
      LONG kept = lead;
      for (Element* b = firstChild; b && b != c->nextSibling; b = b->nextSibling)
        kept += flow::Width(b->box);
      box.right = kept;
      if (split) return MakePiece(*this, split, c->nextSibling, 1);
      Element* next = c->nextSibling;
      return next ? MakePiece(*this, next, next->nextSibling, 1) : this;
    }
  }
  if (!c->nextSibling) {
    freeWidth = flow::Width(c->box);
    return this;
  }
  // The first child cannot be split and others follow: it stays, the rest moves on.
  box.right = lead + flow::Width(c->box);
  return MakePiece(*this, c->nextSibling, c->nextSibling->nextSibling, 1);
}

BOOL Element::MergeWith(Element* other) {
  // Pieces of one split element come together again: the following piece gives up its
  // children.
  if (!other || other->tagCode != tagCode || !GetWrapGroup() ||
      other->GetWrapGroup() != GetWrapGroup())
    return FALSE;
  while (Element* c = other->firstChild) {
    other->UnlinkChild(c);
    c->parent = this;
    LinkLast(c);
  }
  return TRUE;
}

BOOL Element::MergeAdjacentChildren() {
  BOOL merged = FALSE;
  // Each element's list once, the deepest first; one that absorbed a neighbour has its list
  // gone over again, since the absorbed children now stand next to its own.
  std::vector<Element*> work{this};
  for (Element* e = NextInSubtree(this, this); e; e = NextInSubtree(e, this)) work.push_back(e);
  while (!work.empty()) {
    Element* e = work.back();
    work.pop_back();
    if (!e->firstChild) continue;
    Element* reference = e->firstChild;
    for (Element* c = reference->nextSibling; c;) {
      Element* next = c->nextSibling;
      if (c->tagCode == reference->tagCode && reference->breakable && reference->MergeWith(c)) {
        e->UnlinkChild(c);
        e->DeleteElement(c);
        merged = TRUE;
        if (reference->firstChild) work.push_back(reference);
      } else {
        reference = c;
      }
      c = next;
    }
  }
  return merged;
}
