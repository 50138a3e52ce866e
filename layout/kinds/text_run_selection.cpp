// The run's selected characters: marking them while the mouse drags, testing a point against
// them, deleting them, and wrapping them in (or taking them out of) an inline format.
#include <algorithm>
#include <vector>

#include "foundation/internal_error.h"
#include "layout/kinds/element_factory.h"
#include "layout/kinds/text_run.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_edits.h"
#include "platform/gdi/dc.h"

namespace {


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
      selectionEnd = text.GetLength();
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
      // first and last are the starts of the first and the last character dragged over; the
      // run keeps [start, end).
      if (first >= 0 && first <= last) {
        const LONG oldLast = text_run::PreviousCharStart(text, selectionEnd);
        auto range = [&](LONG from, LONG through) {
          selectionStart = from;
          selectionEnd = text_run::CharEnd(text, through);
        };
        if (!selected) {
          selected = TRUE;
          previouslySelected = FALSE;
          range(first, last);
        } else if (first == selectionStart && last == oldLast) {
          selected = FALSE;
          previouslySelected = TRUE;
        } else if (first == selectionStart) {
          range(std::min(last, oldLast), std::max(last, oldLast));
        } else if (last == oldLast) {
          range(std::min(first, selectionStart), std::max(first, selectionStart));
        } else if (last < oldLast) {
          selectionStart = first;
        } else {
          selectionEnd = text_run::CharEnd(text, last);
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
  const LONG first = text_run::FloorToChar(text, std::max<LONG>(0, selectionStart));
  const LONG end = std::clamp<LONG>(selectionEnd, first, length);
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
  if (!selected || selectionEnd <= selectionStart || text.IsEmpty()) return FALSE;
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
        // Made before the run is split: without a wrapper nothing changes.
        if (!templateElement && !FormatWrapperName(code)) return FALSE;
        Element* range = SplitRange(selectionStart, selectionEnd);
        return range && WrapInFormat(range, code, templateElement) ? TRUE : FALSE;
      },
      ReportException);
}

Element* Text::CloneSelection(Element*) { return nullptr; }
