// Where the caret stands in a run, and which character a click falls on.
#include <algorithm>

#include "layout/kinds/text_run.h"
#include "platform/gdi/dc.h"

namespace {

// The caret is as high as the extent of "Yg", which is the font's height: read from the font,
// nothing is measured.
LONG CaretHeight(CDC& dc) {
  TEXTMETRIC metrics;
  return dc.GetTextMetrics(&metrics) ? metrics.tmHeight : 0;
}

}  // namespace

LONG Text::GetCaretHeight() {
  CDC* dc = CreateMemoryDC();
  if (!dc) return 0;
  LONG height = CaretHeight(*dc);
  ReleaseMemoryDC();
  return height;
}

BOOL Text::GetCaretPos(POINT& point, int index) {
  CDC* dc = CreateMemoryDC();
  LONG at = index < 0 ? caretOffset : index;
  at = text_run::FloorToChar(text, std::min<LONG>(std::max<LONG>(at, 0), text.GetLength()));
  point = POINT{};
  if (dc) {
    point.y = CaretHeight(*dc);
    if (at != 0 || Style().rtl) point.x = WidthBetween(0, at);
    ReleaseMemoryDC();
  }
  ToDocumentPoint(point);
  return TRUE;
}

BOOL Text::CaretFromPoint(LONG x, LONG y, POINT& point, LONG& height, LONG& index) {
  POINT local{x, y};
  if (!FromDocumentPoint(local)) return FALSE;
  CDC* dc = CreateMemoryDC();
  if (!dc) return FALSE;
  height = CaretHeight(*dc);
  LONG caretX = 0;
  index = 0;
  if (local.x > 0) {
    // The first character that ends beyond the point: the caret goes after it from its right
    // half on, else before it.
    const LONG end = BoundaryAtOrBeyond(local.x, true);
    if (end < 0) {
      index = text.GetLength();
      caretX = WidthBetween(0, index);
    } else {
      index = text_run::PreviousCharStart(text, end);
      caretX = WidthBetween(0, index);
      const LONG cx = WidthBetween(0, end);
      if (local.x + (cx - caretX) / 2 >= cx) {
        index = end;
        caretX = cx;
      }
    }
  }
  point = POINT{caretX, height};
  ToDocumentPoint(point);
  ReleaseMemoryDC();
  return TRUE;
}

BOOL Text::OnClick(LONG x, LONG y, POINT& point, LONG& height, BOOL& moved) {
  LONG index = 0;
  if (!CaretFromPoint(x, y, point, height, index)) return FALSE;
  caretOffset = index;
  moved = TRUE;
  return TRUE;
}
