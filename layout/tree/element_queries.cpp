#include <algorithm>

#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"

Element* Element::GetFirstChild(BOOL skipFloats) const {
  if (!skipFloats) return firstChild;
  for (Element* c = firstChild; c; c = c->nextSibling) {
    if (!c->IsFloat()) return c;
  }
  return nullptr;
}

int Element::GetChildCount(BOOL nonEmpty) const {
  if (!nonEmpty) return childCount;
  int count = 0;
  for (Element* c = firstChild; c; c = c->nextSibling) {
    if (!c->IsEmptyTextRun()) ++count;
  }
  return count;
}

int Element::GetElementCountInParent() const {
  return Guarded(
      "Element::GetElementCountInParent", 0, [&] { return parent ? parent->GetChildCount() : 0; },
      ReportException);
}

int Element::GetIndexInParent() const {
  if (!parent) return 0;
  int index = 0;
  for (Element* c = parent->firstChild; c && c != this; c = c->nextSibling) ++index;
  return index;
}

Element* Element::GetChildRelative(DWORD childId, int mode) const {
  Element* child = FindChild(childId);
  if (!child) return nullptr;
  if (mode == 1) return child->nextSibling;
  if (mode == 2) return child->prevSibling;
  return child;
}

Element* Element::GetNeighbour(BOOL forward, BOOL* found) {
  if (found) *found = FALSE;
  if (!parent) return nullptr;
  for (Element* c = forward ? parent->firstChild : parent->lastChild; c;
       c = forward ? c->nextSibling : c->prevSibling) {
    if (c == this) {
      if (found) *found = TRUE;
      return forward ? c->nextSibling : c->prevSibling;
    }
  }
  return nullptr;
}

Element* Element::GetSibling(BOOL forward, BOOL skipPieces, BOOL skipText) const {
  Element* s = forward ? nextSibling : prevSibling;
  if (!skipPieces && !skipText) return s;
  bool ownPieces = skipPieces && isInline && wrapGroup != 0;
  while (s) {
    bool skip = (skipText && (s->tagCode == tag_code::kText || s->tagCode == tag_code::kComment)) ||
                (ownPieces && s->wrapGroup == wrapGroup);
    if (!skip) break;
    s = forward ? s->nextSibling : s->prevSibling;
  }
  return s;
}

void Element::GetAllChildren(std::vector<Element*>& list, LONG excludedCode, BOOL onlySelected,
                             LONG wantedCode, int mode) {
  auto done = [&] { return (mode == 1 && !list.empty()) || (mode == 2 && list.size() >= 2); };
  Guarded(
      "GetAllChildren",
      [&] {
        for (Element* c = NextInSubtree(this, this); c;) {
          // An excluded element is passed over with its subtree.
          if (c->tagCode == excludedCode) {
            c = NextInSubtreeSkippingChildren(c, this);
            continue;
          }
          bool wanted = wantedCode == 0 || wantedCode == c->tagCode ||
                        (wantedCode == -1 && c->IsFloat());
          if (c->tagCode != tag_code::kDiv && wanted && (!onlySelected || c->selected)) {
            if (excludedCode == tag_code::kMarkerPlacement) {
              c->paintedBox = c->parent->box;
              POINT origin;
              c->ToDocumentPoint(origin);
              c->documentOrigin = origin;
              if (!onlySelected) list.push_back(c);
            } else {
              list.push_back(c);
            }
            if (done()) return;
          }
          c = NextInSubtree(c, this);
        }
      },
      ReportException);
}

void Element::CollectChildrenOfKinds(std::vector<Element*>& list,
                                     const std::vector<LONG>& codes) const {
  if (codes.empty()) return;
  Element* top = const_cast<Element*>(this);
  for (Element* c = NextInSubtree(top, top); c; c = NextInSubtree(c, top)) {
    if (c->tagCode == tag_code::kDiv) continue;
    if (std::find(codes.begin(), codes.end(), c->tagCode) != codes.end()) list.push_back(c);
  }
}

BOOL Element::CountUntil(int& counter, DWORD targetId) const {
  for (const Element* e = this; e; e = NextInSubtree(const_cast<Element*>(e), this)) {
    ++counter;
    if (e->GetID() == targetId) return TRUE;
  }
  return FALSE;
}

Element* Element::GetElementAfter(DWORD targetId) {
  return Guarded(
      "GetElementAfter", nullptr,
      [&]() -> Element* {
        Element* top = root ? root : this;
        DWORD wanted = targetId ? targetId : GetID();
        std::vector<Element*> all;
        top->GetAllChildren(all, 0, FALSE, 0, 0);
        if (wanted == top->GetID()) return all.empty() ? nullptr : all.front();
        for (size_t i = 0; i < all.size(); ++i) {
          if (all[i]->GetID() == wanted) return i + 1 < all.size() ? all[i + 1] : nullptr;
        }
        return nullptr;
      },
      ReportException);
}

DWORD Element::GetPathKey() const {
  DWORD key = 0;
  for (const Element* e = this; e; e = e->parent) key ^= e->GetID();
  return key;
}

bool Element::IsDescendantOf(const Element* ancestor) const {
  if (!ancestor) return false;
  for (const Element* e = parent; e; e = e->parent) {
    if (e == ancestor) return true;
  }
  return false;
}

bool Element::IsAtBlockStart(Element** block, BOOL skipEmpty, BOOL anyBlock) const {
  const Element* climbed = this;
  for (Element* a = parent; a; climbed = a, a = a->parent) {
    for (Element* c = a->firstChild; c && c != climbed; c = c->nextSibling) {
      if (!(skipEmpty && c->IsEmptyTextRun())) return false;
    }
    if (!a->isBlock) continue;
    if (block) *block = a;
    if (anyBlock) return true;
    switch (a->tagCode) {
      case tag_code::kTable: case tag_code::kTr: case tag_code::kTd: case tag_code::kTh:
      case tag_code::kUl: case tag_code::kOl: case tag_code::kLi:
        return false;
      default:
        return true;
    }
  }
  return false;
}

Element* Element::FindRtlAncestor(const Element* stop) {
  for (Element* e = this; e && e != stop; e = e->parent) {
    if (e->style.direction.set && e->style.direction.value == kDirectionRtl) return e;
  }
  return nullptr;
}

void Element::NormalizeTextRuns() {
  DOCUMENT* doc = GetDocument();
  // Each list of the subtree in turn; only text runs (leaves) go, so the walk goes on below
  // the list it just changed.
  for (Element* e = this; e; e = NextInSubtree(e, this)) {
    if (e->tagCode != tag_code::kText) e->NormalizeOwnTextRuns(doc);
  }
}

void Element::NormalizeOwnTextRuns(DOCUMENT* doc) {
  auto remove = [&](Element* run, Element* replacement) {
    if (doc && doc->cursorElement == run) doc->cursorElement = replacement;
    UnlinkChild(run);
    DeleteElement(run);
  };
  for (Element* c = firstChild; c;) {
    Element* next = c->nextSibling;
    if (c->tagCode == tag_code::kText && c->IsEmptyTextRun()) {
      Element* prev = c->prevSibling;
      if (prev && prev->tagCode == tag_code::kText) {
        remove(c, prev);
      } else {
        // A leading empty run goes when a non-empty run follows in its group.
        for (Element* r = next; r && r->tagCode == tag_code::kText; r = r->nextSibling) {
          if (!r->IsEmptyTextRun()) {
            remove(c, next);
            break;
          }
        }
      }
    }
    c = next;
  }
}

BOOL Element::ToDocumentPoint(POINT& point) {
  bool floats = IsFloat();
  point.x += position.x;
  point.y += position.y;
  for (Element* a = parent; a; a = a->parent) {
    if (!(floats && a->isInline)) point.x += a->position.x;
    point.y += a->position.y;
  }
  return TRUE;
}

BOOL Element::FromDocumentPoint(POINT& point) {
  for (const Element* e = this; e; e = e->parent) {
    point.x -= e->position.x;
    point.y -= e->position.y;
  }
  // Edges included.
  return point.x >= box.left && point.x <= box.right && point.y >= box.top &&
         point.y <= box.bottom;
}

bool Element::IsFloat() const {
  return style.floatValue.value != kFloatNone && style.floatValue.set != 0;
}

Element* Element::FindChildByTagName(const CString& name, int n) const {
  if (n < 1) return nullptr;
  int counted = 0;
  for (Element* c = firstChild; c; c = c->nextSibling) {
    if (c->tagName_ != name) continue;
    if (counted + 1 == n) return c;
    // As GetIndex counts: the pieces of one split element only once, at the last of them.
    bool laterPieceFollows =
        c->wrapGroup != 0 && c->nextSibling && c->nextSibling->wrapGroup == c->wrapGroup;
    if (!laterPieceFollows) ++counted;
  }
  return nullptr;
}
