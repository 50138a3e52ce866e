// The table's look in the editing view: light-grey guide lines where the table or a cell has no
// border, the frames of a selected table or row, and the resize cursor at the table's sides.
#include "layout/tree/element_host.h"
#include "layout/kinds/table_kinds.h"
#include "layout/paint/draw_helpers.h"
#include "layout/paint/paint_kinds.h"
#include "layout/style/style_queries.h"
#include "layout/tree/tag_codes.h"
#include "platform/gdi/dc.h"

namespace {

constexpr COLORREF kGuideGrey = 0xC8C8C8;
constexpr COLORREF kSelectedFrame = 128;  // dark red
constexpr COLORREF kCellSelectedFrame = 0xFF0000;  // blue
constexpr LONG kResizeEdge = 5;
// The control's Options bit that takes the resize handles and cursor away.
constexpr DWORD kOptionNoResize = 0x20;
constexpr int kCursorResize = 4;

// A one-pixel guide along the rectangle, its right and bottom edges one pixel inside.
void GuideRect(CDC* dc, RECT r) { FrameRectColor(dc, r, kGuideGrey); }

int FrameSelected(Element& e, CDC* dc, LONG x, LONG y) {
  if (!e.selected && !e.cellSelected) return 0;
  RECT r = e.box;
  OffsetRect(&r, x, y);
  for (int i = 0; i < 3; ++i) {
    FrameRectColor(dc, r, e.selected ? kSelectedFrame : kCellSelectedFrame);
    InflateRect(&r, -1, -1);
  }
  return 1;
}

}  // namespace

int CTableElement::PaintBox(CDC* dc, LONG x, LONG y, const RECT*) {
  if (!dc) return 1;
  RECT r = box;
  Element* caption = firstChild;
  if (caption && caption->tagCode == tag_code::kCaption) {
    r.top += caption->box.bottom - caption->box.top + 2;
    if (!caption->Extra().markerLabel.IsEmpty())
      r.top += caption->Extra().markerRects[0].bottom - caption->Extra().markerRects[0].top +
               caption->Extra().markerRects[1].bottom - caption->Extra().markerRects[1].top;
  }
  if (Style().borderSet) return Element::PaintBox(dc, x, y, &r);
  OffsetRect(&r, x, y);
  GuideRect(dc, r);
  return 1;
}

int CTableElement::DrawOverlay(CDC* dc, LONG x, LONG y) { return dc ? FrameSelected(*this, dc, x, y) : 0; }

int CTableElement::GetHitCursor(LONG x, LONG y) {
  if (IsElementLocked(this, false, false, false)) return 0;
  if (owner && (owner->GetOptions() & kOptionNoResize)) return 0;
  POINT p{x, y};
  FromDocumentPoint(p);
  if (p.y < box.top || p.y > box.bottom) return 0;
  if ((p.x >= 0 && p.x < box.left + kResizeEdge) || (p.x > box.right - kResizeEdge && p.x <= box.right))
    return kCursorResize;
  return 0;
}

int CTBodyElement::PaintBox(CDC*, LONG, LONG, const RECT*) { return 1; }

int CTRElement::PaintBox(CDC*, LONG, LONG, const RECT*) { return 1; }

int CTRElement::DrawOverlay(CDC* dc, LONG x, LONG y) { return dc ? FrameSelected(*this, dc, x, y) : 0; }

int CTDElement::PaintBox(CDC* dc, LONG x, LONG y, const RECT* rect) {
  if (!dc) return 1;
  if (Style().borderSet) return Element::PaintBox(dc, x, y, rect);
  RECT r = box;
  OffsetRect(&r, x, y);
  GuideRect(dc, r);
  return 1;
}
