// The sizes of the show-tags markers, and the room layout makes for them.
#include "editing/window/xhtml.h"
#include "layout/tree/element.h"
#include "layout/tree/tree_walk.h"
#include "platform/gdi/dc.h"

namespace {

// Fixed parts of a marker around its label.
constexpr LONG kMarkerPadding = 9;
constexpr LONG kMarkerBorder = 2;
constexpr LONG kBlockMarkerGap = 6;

SIZE MeasureLabel(Element& e, CDC* dc) {
  CDC scratch;
  if (!dc) {
    if (!scratch.CreateCompatibleDC(nullptr)) return SIZE{};
    dc = &scratch;
  }
  CFont* font = e.owner && e.owner->document.markerFont.IsValid() ? &e.owner->document.markerFont
                                                                   : nullptr;
  CFont* previous = font ? dc->SelectObject(font) : nullptr;
  SIZE size = dc->GetTextExtent(e.markerLabel.str());
  if (font) dc->SelectObject(previous);
  return size;
}

}  // namespace

void Element::MeasureTagMarkers(CDC* dc) {
  markerRects[0] = RECT{};
  markerRects[1] = RECT{};
  if (markerLabel.IsEmpty() || this == root) return;
  SIZE label = MeasureLabel(*this, dc);
  LONG h = label.cy + (label.cy & 1);
  LONG width = label.cx + h / 2 + kMarkerPadding;
  LONG height = h + kMarkerBorder;
  markerRects[0] = RECT{0, 0, width, height};
  markerRects[1] = RECT{0, 0, width, height};
  if (isInline) {
    if (wrapState == -2) {
      std::vector<Element*> pieces;
      wrapState = GetWrappedInlineBrothers(pieces);
    }
    if (wrapState == 0 || wrapState == -1) margins.left += width;
    if (wrapState == 0 || wrapState == 1) margins.right += width;
  } else if (isBlock) {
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
    if (!e->isInline || e->markerLabel.IsEmpty()) return;
    std::vector<Element*> pieces;
    e->GetWrappedInlineBrothers(pieces);
    for (Element* piece : pieces) piece->ResolveBoxMetrics(dc, FALSE, TRUE);
    e->ResolveBoxMetrics(dc, FALSE, FALSE);
  };
  WalkSubtree(this, [](Element*) {}, recalc);
  recalc(this);
}
