// Where the caret stands in a run, and which character a click falls on.
#include <vector>

#include "layout/kinds/text_run.h"
#include "platform/gdi/dc.h"

namespace {

constexpr char kCaretSample[] = "Yg";

std::string_view Prefix(const StrBuf& text, LONG bytes) {
  return std::string_view(text.GetBuffer(), static_cast<size_t>(bytes));
}

}  // namespace

LONG Text::GetCaretHeight() {
  CDC* dc = CreateMemoryDC();
  if (!dc) return 0;
  LONG height = dc->GetTextExtent(kCaretSample).cy;
  ReleaseMemoryDC();
  return height;
}

BOOL Text::GetCaretPos(POINT& point, int index) {
  CDC* dc = CreateMemoryDC();
  LONG at = index < 0 ? caretOffset : index;
  at = text_run::FloorToChar(text, std::min<LONG>(std::max<LONG>(at, 0), text.GetLength()));
  point = POINT{};
  if (dc) {
    point.y = dc->GetTextExtent(kCaretSample).cy;
    if (at != 0 || Style().rtl) point.x = dc->GetTextExtent(Prefix(text, at)).cx;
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
  height = dc->GetTextExtent(kCaretSample).cy;
  LONG caretX = 0;
  index = 0;
  if (local.x > 0) {
    std::vector<LONG> ends;  // the end of each character
    for (LONG i = 0; i < text.GetLength(); i = text_run::CharEnd(text, i))
      ends.push_back(text_run::CharEnd(text, i));
    auto extent = [&](size_t k) { return dc->GetTextExtent(Prefix(text, ends[k])).cx; };
    // The extents grow with the prefix: the first character that ends beyond the point is
    // found by halving.
    size_t low = 0, high = ends.size();
    while (low < high) {
      size_t mid = (low + high) / 2;
      if (extent(mid) > local.x) high = mid;
      else low = mid + 1;
    }
    if (low > 0) {
      index = ends[low - 1];
      caretX = extent(low - 1);
    }
    if (low < ends.size()) {
      // The point lies on this character: the caret goes after it from its right half on.
      LONG cx = extent(low);
      LONG start = low > 0 ? caretX : 0;
      if (local.x + (cx - start) / 2 >= cx) {
        index = ends[low];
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
