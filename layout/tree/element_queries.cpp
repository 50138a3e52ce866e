#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "layout/tree/element_host.h"
#include "foundation/internal_error.h"
#include "layout/flow/line_index.h"
#include "layout/tree/element.h"
#include "layout/tree/element_id.h"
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

int Element::GetIndexInParent() const { return CountSiblingsBefore().all; }

namespace {

// Pieces of one split inline element count once among the siblings of their name: only the
// last piece of a group counts.
bool CountsAmongItsName(const Element* e) {
  return !(e->GetWrapGroup() != 0 && e->nextSibling &&
           e->nextSibling->GetWrapGroup() == e->GetWrapGroup());
}

}  // namespace

Element::SiblingCounts Element::CountSiblingsBefore() const {
  if (!parent) return {};
  if (countsStamp_ == 0 || countsStamp_ != parent->childListStamp_) parent->CountChildren();
  if (countsStamp_ == parent->childListStamp_) return counts_;
  // Not on its parent's list: the whole list stands before it.
  SiblingCounts outside;
  for (const Element* e = parent->firstChild; e; e = e->nextSibling) {
    ++outside.all;
    if (e->tagName_ == tagName_ && CountsAmongItsName(e)) ++outside.sameName;
  }
  return outside;
}

void Element::CountChildren() const {
  static std::uint64_t lastStamp = 0;
  childListStamp_ = ++lastStamp;
  SiblingCounts running;
  std::unordered_map<std::string_view, int> sameName;
  for (Element* e = firstChild; e; e = e->nextSibling) {
    int& named = sameName[e->tagName_.get().str()];
    e->counts_ = {running.all, named, running.listItems};
    e->countsStamp_ = childListStamp_;
    ++running.all;
    if (CountsAmongItsName(e)) ++named;
    if (e->IsTagName("li")) ++running.listItems;
  }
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
  if (!parent || !SitsInListOf(parent)) return nullptr;
  if (found) *found = TRUE;
  return forward ? nextSibling : prevSibling;
}

Element* Element::GetSibling(BOOL forward, BOOL skipPieces, BOOL skipText) const {
  Element* s = forward ? nextSibling : prevSibling;
  if (!skipPieces && !skipText) return s;
  bool ownPieces = skipPieces && isInline && wrapGroup_ != 0;
  while (s) {
    bool skip = (skipText && (s->tagCode == tag_code::kText || s->tagCode == tag_code::kComment)) ||
                (ownPieces && s->wrapGroup_ == wrapGroup_);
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

namespace {

// The document order of GetAllChildren without a filter: div elements are passed over but
// searched into, and a subtree whose top has the code 0 (the excluded code) is left out.
bool IsListedUnder(const Element* e, const Element* top) {
  if (e->tagCode == tag_code::kDiv) return false;
  for (; e && e != top; e = e->parent) {
    if (e->tagCode == 0) return false;
  }
  return e == top;
}

Element* NextListed(Element* from, const Element* top) {
  for (Element* e = NextInSubtree(from, top); e;) {
    if (e->tagCode == 0) {
      e = NextInSubtreeSkippingChildren(e, top);
    } else if (e->tagCode == tag_code::kDiv) {
      e = NextInSubtree(e, top);
    } else {
      return e;
    }
  }
  return nullptr;
}

}  // namespace

Element* Element::GetElementAfter(DWORD targetId) {
  return Guarded(
      "GetElementAfter", nullptr,
      [&]() -> Element* {
        Element* top = root ? root : this;
        DWORD wanted = targetId ? targetId : GetID();
        if (wanted == top->GetID()) return NextListed(top, top);
        Element* from = element_id::HolderOf(wanted);
        return from && IsListedUnder(from, top) ? NextListed(from, top) : nullptr;
      },
      ReportException);
}

DWORD Element::GetPathKey() const {
  // A hash of the IDs up the path, in order. The IDs come from a counter, so a plain XOR of
  // them is often 0 (1 ^ 2 ^ 3), the key of no element at all.
  DWORD key = 2166136261u;
  for (const Element* e = this; e; e = e->parent) {
    key ^= e->GetID();
    key *= 16777619u;
  }
  return key ? key : 1;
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
    if (e->Style().direction.set && e->Style().direction.value == kDirectionRtl) return e;
  }
  return nullptr;
}

void Element::NormalizeTextRuns() {
  ElementDocument* doc = GetDocument();
  // Each list of the subtree in turn; only text runs (leaves) go, so the walk goes on below
  // the list it just changed.
  for (Element* e = this; e; e = NextInSubtree(e, this)) {
    if (e->tagCode != tag_code::kText) e->NormalizeOwnTextRuns(doc);
  }
}

void Element::NormalizeOwnTextRuns(ElementDocument* doc) {
  auto remove = [&](Element* run, Element* replacement) {
    if (doc && doc->cursorElement == run) doc->cursorElement = replacement;
    UnlinkChild(run);
    DeleteElement(run);
  };
  // A leading empty run goes when a non-empty run follows in its group. The runs passed over to
  // find out are all empty, and each that stays leading gets the same answer: one look ahead
  // serves them all (scanning, until the walk reaches where the look stopped).
  bool scanning = false;
  const Element* scanEnd = nullptr;
  bool nonEmptyFollows = false;
  for (Element* c = firstChild; c;) {
    Element* next = c->nextSibling;
    if (scanning && c == scanEnd) scanning = false;
    if (c->tagCode == tag_code::kText && c->IsEmptyTextRun()) {
      Element* prev = c->prevSibling;
      if (prev && prev->tagCode == tag_code::kText) {
        remove(c, prev);
      } else {
        if (!scanning) {
          const Element* r = next;
          while (r && r->IsEmptyTextRun()) r = r->nextSibling;
          scanning = true;
          scanEnd = r;
          nonEmptyFollows = r && r->tagCode == tag_code::kText;
        }
        if (nonEmptyFollows) remove(c, next);
      }
    }
    c = next;
  }
}

BOOL Element::ToDocumentPoint(POINT& point) {
  bool floats = IsFloat();
  point.x += position.x;
  point.y += flow::PlaceOf(*this).y;
  for (Element* a = parent; a; a = a->parent) {
    if (!(floats && a->isInline)) point.x += a->position.x;
    point.y += flow::PlaceOf(*a).y;
  }
  return TRUE;
}

BOOL Element::FromDocumentPoint(POINT& point) {
  for (const Element* e = this; e; e = e->parent) {
    point.x -= e->position.x;
    point.y -= flow::PlaceOf(*e).y;
  }
  // Edges included.
  return point.x >= box.left && point.x <= box.right && point.y >= box.top &&
         point.y <= box.bottom;
}

bool Element::IsFloat() const {
  return Style().floatValue.value != kFloatNone && Style().floatValue.set != 0;
}

Element* Element::FindChildByTagName(const CString& name, int n) const {
  if (n < 1) return nullptr;
  int counted = 0;
  for (Element* c = firstChild; c; c = c->nextSibling) {
    if (c->GetTagName() != name) continue;
    if (counted + 1 == n) return c;
    // As GetIndex counts: the pieces of one split element only once, at the last of them.
    if (CountsAmongItsName(c)) ++counted;
  }
  return nullptr;
}
