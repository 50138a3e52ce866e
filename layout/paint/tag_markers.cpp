// The markers of the show-tags view: their sizes, the room layout makes for them, their places
// and their drawing.
#include "layout/tree/element_host.h"
#include "layout/kinds/table_kinds.h"
#include "layout/paint/tag_marker_places.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/gdi/pen.h"

namespace {

// Fixed parts of a marker around its label.
constexpr LONG kMarkerPadding = 9;
constexpr LONG kMarkerBorder = 2;
constexpr LONG kBlockMarkerGap = 6;

// Without a context the label is measured in a temporary one; if that cannot be made, the size is
// zero. Without a marker font, the font already selected in the context decides.
SIZE MeasureLabel(Element& e, CDC* dc) {
  CDC scratch;
  if (!dc) {
    if (!scratch.CreateCompatibleDC(nullptr)) return SIZE{};
    dc = &scratch;
  }
  CFont* font = e.owner ? e.owner->GetMarkerFont() : nullptr;
  CFont* previous = font ? dc->SelectObject(font) : nullptr;
  SIZE size = dc->GetTextExtent(e.Extra().markerLabel.str());
  if (font) dc->SelectObject(previous);
  return size;
}

}  // namespace

// Sizes go into slots 0 and 1 of markerRects, and the room for them is added to the margins. The
// margins must be fresh on entry: a second call on the same ones would add the room twice.
void Element::MeasureTagMarkers(CDC* dc) {
  if (!HasExtra()) return;  // no label, nothing measured
  RECT* markerRects = MutableExtra().markerRects;
  markerRects[0] = RECT{};
  markerRects[1] = RECT{};
  if (Extra().markerLabel.IsEmpty() || this == root) return;
  SIZE label = MeasureLabel(*this, dc);
  // An odd height is rounded up so that the slanted tip, half as wide as the marker is high,
  // divides evenly. A label of 30 x 13 gives h = 14, width 30 + 7 + 9 = 46 and height 16.
  LONG h = label.cy + (label.cy & 1);
  LONG width = label.cx + h / 2 + kMarkerPadding;
  LONG height = h + kMarkerBorder;
  markerRects[0] = RECT{0, 0, width, height};
  markerRects[1] = RECT{0, 0, width, height};
  if (isInline) {
    // -2 means the wrap state is not known yet; it is worked out once here and kept.
    if (wrapState == -2) {
      std::vector<Element*> pieces;
      wrapState = GetWrappedInlineBrothers(pieces);
    }
    // An element in one piece (0) gets room on both sides, -1 on the left alone, 1 on the right
    // alone; other pieces get none, so the markers frame the whole run.
    if (wrapState == 0 || wrapState == -1) margins.left += width;
    if (wrapState == 0 || wrapState == 1) margins.right += width;
  } else if (isBlock) {
    // A marker 16 high takes 22 rows above the block and 22 below.
    margins.top += height + kBlockMarkerGap;
    margins.bottom += height + kBlockMarkerGap;
  } else {
    margins.left += width;
    margins.right += width;
  }
}

void Element::CalcTagMarkers(CDC* dc) {
  if (!isInline) return;
  // Only labelled elements have markers; the others keep the metrics they have.
  auto recalc = [&](Element* e) {
    if (!e->isInline || e->Extra().markerLabel.IsEmpty()) return;
    std::vector<Element*> pieces;
    e->GetWrappedInlineBrothers(pieces);
    // The pieces are resolved before the element itself.
    for (Element* piece : pieces) piece->ResolveBoxMetrics(dc, FALSE, TRUE);
    e->ResolveBoxMetrics(dc, FALSE, FALSE);
  };
  WalkSubtree(this, [](Element*) {}, recalc);
  recalc(this);
}

namespace {

// COLORREF holds blue in the high byte, so this is a light yellow.
constexpr COLORREF kMarkerFill = 0x99FFFF;
constexpr COLORREF kMarkerInk = 0;

LONG W(const RECT& r) { return r.right - r.left; }
LONG H(const RECT& r) { return r.bottom - r.top; }

bool IsRowGroup(const Element* e) {
  return e && (e->tagCode == tag_code::kTbody || e->tagCode == tag_code::kThead ||
               e->tagCode == tag_code::kTfoot);
}

// The moves of the markers of table parts, so that the markers of a cell, its row and its row
// group do not cover each other.
void ShiftTablePart(Element& e, RECT& start, RECT& end) {
  // These names fit a cell. When e is itself a row, row holds its row group.
  Element* row = e.parent;
  Element* group = row ? row->parent : nullptr;
  if (e.isCell && row && row->tagCode == tag_code::kTr) {
    int r = 0, column = 0, columns = 0, rows = 0;
    auto* cell = static_cast<CTDElement*>(&e);
    CTableElement* table = GetEnclosingTable(&e);
    // Without a table or a position in it the markers stay where they were.
    if (!table || !cell->GetPosition(r, column)) return;
    table->CountRowsColumns(columns, rows);
    LONG groupStart = IsRowGroup(group) ? W(group->Extra().markerRects[0]) : 0;
    LONG groupEnd = IsRowGroup(group) ? W(group->Extra().markerRects[1]) : 0;
    // In the first column the markers of cell, row and group would share the left edge. With a row
    // marker 40 wide and a group marker 50 wide, the cell's start moves 90 to the right.
    if (column == 0) OffsetRect(&start, W(row->Extra().markerRects[0]) + groupStart, 0);
    // The span counts: in a table of 5 columns, a cell at column 3 spanning 2 reaches the right
    // edge. A cell in column 0 keeps its end marker in place even when it spans the whole row.
    if (column + ColumnSpan(&e) >= columns && column != 0)
      OffsetRect(&end, -(W(row->Extra().markerRects[1]) + groupEnd), 0);
  } else if (e.tagCode == tag_code::kTr && IsRowGroup(row)) {
    OffsetRect(&start, W(row->Extra().markerRects[0]), 0);
    OffsetRect(&end, -W(row->Extra().markerRects[1]), 0);
  } else if (IsRowGroup(&e)) {
    CTableElement* table = GetEnclosingTable(&e);
    int columns = 0, rows = 0;
    if (table) table->CountRowsColumns(columns, rows);
    // Spacing of zero or less, or no table, counts as 1. Spacing 2 with 3 columns moves the end
    // marker 5 to the right.
    LONG spacing = table && table->Style().cellSpacing > 0 ? table->Style().cellSpacing : 1;
    OffsetRect(&end, spacing * columns - 1, -2);
  }
}

}  // namespace

namespace paint {

// The two markers relative to the element's origin (right and bottom edges are the last
// pixels the outline reaches).
void MarkerPlaces(Element& e, RECT& start, RECT& end) {
  const RECT& s = e.Extra().markerRects[0];
  const RECT& f = e.Extra().markerRects[1];
  LONG width = W(e.box), height = H(e.box);
  // The markers lie at the outer ends of the margins that measuring widened. With a left margin
  // and marker width of 46, the start runs from -46 to -1. Inline images go to the last branch
  // instead, to be centred.
  if (e.isInline && e.tagCode != tag_code::kImg) {
    start = RECT{-e.margins.left, 0, W(s) - e.margins.left - 1, H(s)};
    end = RECT{width + e.margins.right - W(f), 0, width + e.margins.right - 1, H(f)};
  } else if (e.isTablePart) {
    // The start stands on the top edge and the end hangs below the bottom, before the shifts that
    // separate nested parts.
    start = RECT{0, -H(s), W(s), 0};
    end = RECT{width - W(f), height, width, height + H(f)};
    ShiftTablePart(e, start, end);
  } else if (e.isBlock) {
    // The end marker of a block lines up with the right of the content area, not of the box.
    LONG content = e.contentArea.right - e.contentArea.left;
    start = RECT{0, -H(s), W(s), 0};
    end = RECT{content - W(f), height, content, height + H(f)};
  } else {
    LONG top0 = 0, top1 = 0;
    if (e.tagCode == tag_code::kImg) {
      // A marker 16 high beside an image 100 high starts at row 42; one taller than the image
      // stays at row 0.
      if (H(s) < height) top0 = (height - H(s)) / 2;
      if (H(f) < height) top1 = (height - H(f)) / 2;
    }
    start = RECT{-e.margins.left, top0, W(s) - e.margins.left, top0 + H(s)};
    end = RECT{width + e.margins.right - W(f), top1, width + e.margins.right, top1 + H(f)};
  }
}

}  // namespace paint

void Element::LayoutTagMarkers(Element* target, Element* element) {
  // An explicit element wins over target, and target over this.
  Element* e = element ? element : (target ? target : this);
  if (!e->HasExtra()) return;  // no label, no places
  RECT* markerRects = e->MutableExtra().markerRects;
  if (e->Extra().markerLabel.IsEmpty() || e == e->root) {
    markerRects[2] = RECT{};
    markerRects[3] = RECT{};
    return;
  }
  // Slots 2 and 3 receive the places, derived from the sizes in slots 0 and 1, so measuring has to
  // come first. Drawing does not read these slots but computes the places again.
  paint::MarkerPlaces(*e, markerRects[2], markerRects[3]);
}

void Element::DrawTagMarkers(CDC* dc, LONG x, LONG y) {
  const CString& markerLabel = Extra().markerLabel;
  const RECT* markerRects = Extra().markerRects;
  if (!dc || markerLabel.IsEmpty() || this == root) return;
  // Nothing has been measured, so there is nothing to draw.
  if (W(markerRects[0]) <= 0 && W(markerRects[1]) <= 0) return;
  CFont* font = owner ? owner->GetMarkerFont() : nullptr;
  if (!font) return;
  RECT start, end;
  paint::MarkerPlaces(*this, start, end);
  OffsetRect(&start, x, y);
  OffsetRect(&end, x, y);
  const StyleExtValue* ext = Style().ext;
  COLORREF ink = ext[kExtMarkerColor].set ? ext[kExtMarkerColor].value : kMarkerInk;
  COLORREF line = ext[kExtMarkerBorderColor].set ? ext[kExtMarkerBorderColor].value : kMarkerInk;
  COLORREF fill =
      ext[kExtMarkerBackgroundColor].set ? ext[kExtMarkerBackgroundColor].value : kMarkerFill;
  CBrush brush;
  CPen pen;
  // Returning here needs no restoring, because nothing has been selected into dc yet.
  if (!brush.CreateSolidBrush(fill) || !pen.CreatePen(PS_SOLID, 1, line)) return;
  CFont* previousFont = dc->SelectObject(font);
  CBrush* previousBrush = dc->SelectObject(&brush);
  CPen* previousPen = dc->SelectObject(&pen);
  COLORREF previousInk = dc->SetTextColor(ink);
  int previousMode = dc->SetBkMode(TRANSPARENT);
  std::string_view label = markerLabel.str();
  // A start marker that would begin left of column 0 is left out whole.
  if (W(markerRects[0]) > 0 && start.left >= 0) {
    if (isBlock && !isTablePart) OffsetRect(&start, 0, -2);
    // A box with a tip pointing right. For a rectangle 0, 0, 46, 16 the corners are (2,0), (36,0),
    // (44,8), (36,16) and (2,16).
    LONG l = start.left + 2, r = start.right, t = start.top, b = start.bottom, h = b - t, w = h / 2;
    POINT shape[] = {{l, t}, {r - w - 2, t}, {r - 2, t + w}, {r - 2 - (h - w), b}, {l, b}};
    dc->Polygon(shape, 5);
    dc->TextOut(l + 2, t + 1, label);
  }
  // The end marker is also dropped when it would begin left of the element's origin, as in a block
  // narrower than its marker.
  if (W(markerRects[1]) > 0 && end.left >= 0 && end.left >= x) {
    LONG l = end.left, r = end.right, t = end.top, b = end.bottom, h = b - t, w = h / 2;
    // The mirror image, tip to the left; the label therefore starts after the slant, at l + w + 2.
    POINT shape[] = {{r, t}, {l + w + 2, t}, {l + 2, t + w}, {l + 2 + (h - w), b}, {r, b}};
    dc->Polygon(shape, 5);
    dc->TextOut(l + w + 2, t + 1, label);
  }
  // The caller's objects go back in before the local pen and brush are destroyed, since GDI
  // objects must not be deleted while selected.
  dc->SetBkMode(previousMode);
  dc->SetTextColor(previousInk);
  dc->SelectObject(previousPen);
  dc->SelectObject(previousBrush);
  dc->SelectObject(previousFont);
}
