// The run's selected characters: marking them while the mouse drags, testing a point against
// them, deleting them, and wrapping them in (or taking them out of) an inline format.
#include <algorithm>
#include <vector>

#include "foundation/internal_error.h"
#include "layout/kinds/element_factory.h"
#include "layout/kinds/text_run.h"
#include "layout/tree/tag_codes.h"
#include "platform/gdi/dc.h"

namespace {

Element* NearestCell(Element* e) {
  if (Element* td = e->FindAncestorByTag(tag_code::kTd)) return td;
  if (Element* caption = e->FindAncestorByTag(tag_code::kCaption)) return caption;
  return e->FindAncestorByTag(tag_code::kTh);
}

// The format a run already lies in: for map, object and custom elements an ancestor of the
// template's name and class (or without a class); otherwise the nearest of the tag code.
Element* FindFormatAncestor(Element* run, LONG code, Element* templateElement) {
  const bool byName = code == tag_code::kMap || code == tag_code::kObject ||
                      code == tag_code::kCustom;
  CString wantedClass;
  if (templateElement) templateElement->GetAttribute("class", wantedClass);
  for (Element* a = run->parent; a; a = a->parent) {
    if (!byName) {
      if (a->tagCode == code) return a;
      continue;
    }
    if (!templateElement || a->GetTagName() != templateElement->GetTagName()) continue;
    CString cls;
    a->GetAttribute("class", cls);
    if (cls.IsEmpty() || cls == wantedClass) return a;
  }
  return nullptr;
}

const char* WrapperName(LONG code) {
  switch (code) {
    case tag_code::kSpan: return "span";
    case tag_code::kStrong: return "strong";
    case tag_code::kEm: return "em";
    case tag_code::kB: return "b";
    case tag_code::kI: return "i";
    default: return nullptr;
  }
}

}  // namespace

int Text::MarkSelection(DWORD startId, LONG startX, LONG, DWORD endId, LONG endX, LONG,
                        BOOL& inRange, BOOL backward, std::vector<Element*>* cells) {
  const BOOL wasInRange = inRange;
  const bool isStart = startId == GetID(), isEnd = endId == GetID();
  if (isStart) inRange = TRUE;
  if (inRange) {
    bool takesPart = !text.IsEmpty() || wasInRange;
    if (!takesPart) {
      Element* td = FindAncestorByTag(tag_code::kTd);
      takesPart = td && td->childCount == 1;
    }
    if (takesPart && ((!isStart && !isEnd) || text.IsEmpty())) {
      previouslySelected = selected;
      selected = !selected;
      selectionStart = 0;
      selectionEnd = text_run::LastCharStart(text);
    } else if (takesPart) {
      if (!CreateMemoryDC()) return 0;
      POINT origin{0, 0};
      ToDocumentPoint(origin);
      // Forward, the start run gives the first character and the end run the last; backward,
      // the end run (the earlier one) the first and the start run the last.
      const bool givesFirst = backward ? isEnd : isStart;
      const bool givesLast = backward ? isStart : isEnd;
      const LONG firstX = backward ? endX : startX, lastX = backward ? startX : endX;
      LONG first = 0, last = text_run::LastCharStart(text);
      // The first character whose left edge is at or beyond x (the length: none).
      if (givesFirst) {
        const LONG edge = BoundaryAtOrBeyond(firstX - origin.x, false);
        first = edge < 0 ? text.GetLength() : edge;
      }
      if (givesLast) {
        const LONG edge = BoundaryAtOrBeyond(lastX - origin.x, false);
        last = edge == 0 ? -1 : edge < 0 ? last : text_run::PreviousCharStart(text, edge);
      }
      ReleaseMemoryDC();
      if (first >= 0 && first <= last) {
        if (!selected) {
          selected = TRUE;
          previouslySelected = FALSE;
          selectionStart = first;
          selectionEnd = last;
        } else if (first == selectionStart && last == selectionEnd) {
          selected = FALSE;
          previouslySelected = TRUE;
        } else if (first == selectionStart) {
          selectionStart = std::min(last, selectionEnd);
          selectionEnd = std::max(last, selectionEnd);
        } else if (last == selectionEnd) {
          selectionEnd = std::max(first, selectionStart);
          selectionStart = std::min(first, selectionStart);
        } else if (last < selectionEnd) {
          selectionStart = first;
        } else {
          selectionEnd = last;
        }
      }
    }
  }
  if (isEnd) inRange = FALSE;
  if (selected && cells) {
    if (Element* cell = NearestCell(this)) {
      if (std::find(cells->begin(), cells->end(), cell) == cells->end()) cells->push_back(cell);
    }
  }
  return 0;
}

BOOL Text::HitTestSelection(LONG x, LONG y) {
  if (!selected || !selectionUnit) return FALSE;
  RECT r = box;
  ToAbsoluteRect(r);
  if (x < r.left || x > r.right || y < r.top || y > r.bottom) return FALSE;
  POINT start = selectionStartPoint, end = selectionEndPoint;
  ToDocumentPoint(start);
  ToDocumentPoint(end);
  return x >= start.x && x <= end.x;
}

BOOL Text::RemoveEmptyContent() {
  if (!selected) return FALSE;
  const LONG length = text.GetLength();
  const LONG first = std::max<LONG>(0, selectionStart);
  const LONG end = text_run::CharEnd(text, std::max(selectionEnd, first));
  if (first == 0 && end >= length) return TRUE;
  const LONG count = end - first;
  if (GetCurrentElement() == this) {
    if (caretOffset > first && caretOffset < end) caretOffset = first;
    else if (caretOffset >= end) caretOffset -= count;
  }
  text.Delete(first, count);
  selected = FALSE;
  return FALSE;
}

BOOL Text::DoSelection(LONG code, BOOL apply, Element* templateElement) {
  if (!selected || selectionEnd < selectionStart || text.IsEmpty()) return FALSE;
  return Guarded(
      "Text::DoSelection", FALSE,
      [&]() -> BOOL {
        Element* format = FindFormatAncestor(this, code, templateElement);
        if (!apply) {
          if (!format) return FALSE;
          Element* formatParent = format->parent;
          Element* range = SplitRange(selectionStart, selectionEnd);
          if (!range) return FALSE;
          range->JumpOut(format->GetID(), TRUE);
          if (formatParent) formatParent->StyleChanged(1);
          return FALSE;
        }
        if (format || !parent) return FALSE;
        Element* wrapper = nullptr;
        if (templateElement) {
          wrapper = templateElement->Clone();
        } else if (const char* name = WrapperName(code)) {
          wrapper = CreateElement(name, creationContext, root, owner);
        }
        if (!wrapper) return FALSE;
        Element* range = SplitRange(selectionStart, selectionEnd);
        if (!range || !range->parent) {
          delete wrapper;
          return FALSE;
        }
        Element* holder = range->parent;
        wrapper->parent = nullptr;  // a copy still names the template's parent
        holder->ReplaceChild(range->GetID(), wrapper);
        wrapper->InheritStyle(holder, 1);
        wrapper->AppendChild(range);
        range->InheritStyle(wrapper, 1);
        return TRUE;
      },
      ReportException);
}

Element* Text::CloneSelection(Element*) { return nullptr; }
