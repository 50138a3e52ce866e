// The caret of object-like elements, which take it before or after themselves as a whole, and
// the walk that finds where the caret goes next. The text run answers for itself.
#include <algorithm>

#include "layout/flow/box_values.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"

namespace {

bool KeepsCaretBesideItself(const Element* e) {
  return e->tagCode == tag_code::kImg || e->tagCode == tag_code::kHr;
}

// An object-like element whose caret after it stands at the end of its content area.
bool CaretAfterReachesAreaEnd(const Element* e) {
  return e->tagCode == tag_code::kDiv || e->isList || (e->isBlock && e->contentOnly);
}

}  // namespace

bool Element::IsObjectLike() const { return containerKind || (isBlock && contentOnly); }

LONG Element::GetCaretHeight() { return IsObjectLike() ? box.bottom - box.top + 1 : 0; }

COLORREF Element::GetCaretColor() { return ~backgroundColor & 0xFFFFFF; }

BOOL Element::GetCaretPos(POINT& point, int) {
  if (!IsObjectLike()) return TRUE;
  LONG x = box.left - 1;
  if (caretOffset != 0) {
    x = box.right + 1;
    const LONG areaEnd = flow::Width(contentArea) - 1;
    if (CaretAfterReachesAreaEnd(this) && x < areaEnd) x = areaEnd;
  }
  point = POINT{x, box.bottom - box.top + 1};
  ToDocumentPoint(point);
  point.x = std::max<LONG>(point.x, 0);
  return TRUE;
}

Element* Element::FindCaretTarget(DWORD startId, int type) {
  const bool forward = type == 1 || type == 3;
  const bool objects = type < 2;
  Element* current = GetCurrentElement();
  auto isObject = [&](const Element* e) { return objects && e->IsObjectLike(); };
  auto first = [&](Element* e) { return forward ? e->firstChild : e->lastChild; };
  auto next = [&](Element* e) { return forward ? e->nextSibling : e->prevSibling; };

  // The walk goes through `level`'s children from the one after `left` (from the first when
  // `left` is null); `left` is the child the caret just left, judged as it is passed.
  Element* level = this;
  Element* left = nullptr;
  if (startId == GetID()) {
    if (isObject(this) && (caretOffset == 0) == forward) {
      if (KeepsCaretBesideItself(this)) {
        caretOffset = forward ? 1 : 0;
        return this;
      }
      // Any other object-like element is entered first.
    } else {
      if (!parent) return nullptr;
      level = parent;
      left = this;
    }
  } else if (startId != 0) {
    left = GetChildRelative(startId, 0);
    if (!left) return nullptr;
  }

  for (;;) {
    Element* child;
    if (left) {
      if (isObject(left)) {
        if (left != current) {
          left->caretOffset = forward ? 1 : 0;
          return left;
        }
        if (forward && left->caretOffset == 0) {
          left->caretOffset = 1;
          return left;
        }
        if (!forward && left->caretOffset != 0 && left->tagCode == tag_code::kHr) {
          left->caretOffset = 0;
          return left;
        }
      }
      child = next(left);
    } else {
      child = first(level);
    }
    if (child) {
      if (isObject(child) || child->CanHoldCaret()) {
        child->caretOffset =
            forward ? 0 : child->tagCode == tag_code::kText ? child->text.GetLength() : 1;
        return child;
      }
      // Searched inside: its children first, then on after it.
      level = child;
      left = nullptr;
      continue;
    }
    // No target among the children: on in the parent after this level.
    if (!level->parent) return nullptr;
    left = level;
    level = level->parent;
  }
}

BOOL Element::HitTest(LONG x, LONG y, BOOL elementCoordinates) {
  POINT p{x, y};
  if (elementCoordinates) ToDocumentPoint(p);
  RECT r = box;
  ToAbsoluteRect(r);
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

BOOL Element::CaretFromPoint(LONG, LONG, POINT&, LONG&, LONG&) { return FALSE; }

BOOL Element::OnClick(LONG x, LONG y, POINT&, LONG&, BOOL&) {
  POINT p{x, y};
  FromDocumentPoint(p);
  return FALSE;
}
