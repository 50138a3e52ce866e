#include "editing/window/xhtml.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"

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
  try {
    return parent ? parent->GetChildCount() : 0;
  } catch (...) {
    ReportException("Element::GetElementCountInParent");
    return 0;
  }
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

void Element::CollectInto(std::vector<Element*>& list, LONG excludedCode, BOOL onlySelected,
                          LONG wantedCode, int mode) {
  for (Element* c = firstChild; c; c = c->nextSibling) {
    if (c->tagCode == excludedCode) continue;
    if (c->tagCode != tag_code::kDiv) {
      bool wanted = wantedCode == 0 || wantedCode == c->tagCode || (wantedCode == -1 && c->IsFloat());
      if (wanted && (!onlySelected || c->selected)) {
        if (excludedCode == tag_code::kMarkerPlacement) {
          c->paintedBox = box;
          POINT origin;
          c->ToDocumentPoint(origin);
          c->documentOrigin = origin;
          if (!onlySelected) list.push_back(c);
        } else {
          list.push_back(c);
        }
        if ((mode == 1 && !list.empty()) || (mode == 2 && list.size() >= 2)) return;
      }
    }
    c->CollectInto(list, excludedCode, onlySelected, wantedCode, mode);
    if ((mode == 1 && !list.empty()) || (mode == 2 && list.size() >= 2)) return;
  }
}

void Element::GetAllChildren(std::vector<Element*>& list, LONG excludedCode, BOOL onlySelected,
                             LONG wantedCode, int mode) {
  try {
    CollectInto(list, excludedCode, onlySelected, wantedCode, mode);
  } catch (...) {
    ReportException("GetAllChildren");
  }
}

void Element::CollectChildrenOfKinds(std::vector<Element*>& list,
                                     const std::vector<LONG>& codes) const {
  if (codes.empty()) return;
  for (Element* c = firstChild; c; c = c->nextSibling) {
    if (c->tagCode != tag_code::kDiv) {
      for (LONG code : codes) {
        if (code == c->tagCode) {
          list.push_back(c);
          break;
        }
      }
    }
    c->CollectChildrenOfKinds(list, codes);
  }
}

BOOL Element::CountUntil(int& counter, DWORD targetId) const {
  ++counter;
  if (GetID() == targetId) return TRUE;
  for (Element* c = firstChild; c; c = c->nextSibling) {
    if (c->CountUntil(counter, targetId)) return TRUE;
  }
  return FALSE;
}

Element* Element::GetElementAfter(DWORD targetId) {
  try {
    Element* top = root ? root : this;
    DWORD wanted = targetId ? targetId : GetID();
    std::vector<Element*> all;
    top->GetAllChildren(all, 0, FALSE, 0, 0);
    if (wanted == top->GetID()) return all.empty() ? nullptr : all.front();
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i]->GetID() == wanted) return i + 1 < all.size() ? all[i + 1] : nullptr;
    }
    return nullptr;
  } catch (...) {
    ReportException("GetElementAfter");
    return nullptr;
  }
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
      case 11: case 14: case 15: case 16:  // table, tr, td, th
      case 24: case 25: case 26:           // ul, ol, li
        return false;
      default:
        return true;
    }
  }
  return false;
}

Element* Element::FindRtlAncestor(const Element* stop) {
  for (Element* e = this; e && e != stop; e = e->parent) {
    if (e->style.direction.set && e->style.direction.value == 64) return e;
  }
  return nullptr;
}

void Element::NormalizeTextRuns() {
  DOCUMENT* doc = GetDocument();
  auto remove = [&](Element* run, Element* replacement) {
    if (doc && doc->cursorElement == run) doc->cursorElement = replacement;
    UnlinkChild(run);
    DeleteElement(run);
  };
  for (Element* c = firstChild; c;) {
    Element* next = c->nextSibling;
    if (c->tagCode != tag_code::kText) {
      c->NormalizeTextRuns();
    } else if (c->IsEmptyTextRun()) {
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

bool Element::IsFloat() const { return style.floatValue.value != 0 && style.floatValue.set != 0; }
