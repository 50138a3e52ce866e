// The repaint after an edit: every element's place is recorded before the edit is laid out;
// afterwards the elements whose box or document origin changed are erased from their old place
// and painted at the new one, in every band of the back buffer that is already painted.
#include <vector>

#include "foundation/internal_error.h"
#include "layout/paint/draw_helpers.h"
#include "layout/paint/paint_extents.h"
#include "layout/paint/paint_kinds.h"
#include "layout/tree/element.h"
#include "layout/tree/element_drawing.h"
#include "layout/tree/tag_codes.h"
#include "platform/gdi/dc.h"

namespace {

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The colour under the element: the innermost ancestor's background colour, else the root's.
COLORREF EraseColor(const Element& e) {
  const Element* r = e.root ? e.root : &e;
  COLORREF colour = r->Style().backgroundColorSet && r->Style().backgroundColor >= 0
                        ? static_cast<COLORREF>(r->Style().backgroundColor)
                        : r->Extra().rootBackgroundColor;
  std::vector<const Element*> chain;
  for (const Element* a = e.parent; a && a != r; a = a->parent) chain.push_back(a);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const StyleBlock& s = (*it)->Style();
    if (s.backgroundColorSet && s.backgroundColor >= 0) colour = static_cast<COLORREF>(s.backgroundColor);
  }
  return colour;
}

// The old place of the element, moved by the offset of the context.
RECT OldPlace(const Element& e, LONG dx, LONG dy) {
  RECT r = e.paintedBox;
  OffsetRect(&r, e.documentOrigin.x + dx, e.documentOrigin.y + dy);
  if (e.tagCode == tag_code::kTable || e.tagCode == tag_code::kText || e.isList) r.right += 3;
  if (e.Style().backgroundColorSet && paint::IsSpanningBlock(e) && paint::HasNoWidth(e))
    r.right = r.left + paint::ContentWidth(e);
  return r;
}

void EraseMarkers(Element& e, CDC* dc, LONG dx, LONG dy) {
  COLORREF colour = EraseColor(e);
  for (int i = 2; i < 4; ++i) {
    RECT r = e.Extra().markerRects[i];
    if (IsRectEmpty(&r)) continue;
    OffsetRect(&r, e.documentOrigin.x + dx, e.documentOrigin.y + dy);
    r.right += 1;
    r.bottom += 1;
    if (e.isBlock) r.top -= 2;
    FillRectColor(dc, r, colour);
  }
}

// Whether a child of the root moved or changed its height since the places were recorded.
bool ChildrenMoved(const Element& r) {
  for (Element* c = r.firstChild; c; c = c->nextSibling) {
    if (c->box.bottom - c->box.top != c->paintedBox.bottom - c->paintedBox.top ||
        c->position.y != c->documentOrigin.y)
      return true;
  }
  return false;
}

}  // namespace

void Element::GetAreaInfo(LONG x, LONG y) {
  Guarded(
      "Element::GetAreaInfo",
      [&] {
        struct Frame {
          Element* e;
          LONG x, y;
        };
        std::vector<Frame> stack{{this, x, y}};
        while (!stack.empty()) {
          Frame f = stack.back();
          stack.pop_back();
          Element* e = f.e;
          e->paintedBox = e->box;
          e->LayoutTagMarkers(nullptr, e);
          LONG ox = f.x + e->position.x, oy = f.y + e->position.y;
          if (e->IsFloat()) {
            POINT p{0, 0};
            e->ToDocumentPoint(p);
            e->documentOrigin = p;
          } else {
            e->documentOrigin = POINT{ox, oy};
          }
          e->repaintMark = FALSE;
          for (Element* c = e->lastChild; c; c = c->prevSibling) stack.push_back({c, ox, oy});
        }
      },
      ReportException);
}

void Element::MarkChanged(CDC* dc, LONG x, LONG y) {
  if (!dc) return;
  // The offset of the context against document coordinates.
  const LONG dx = x, dy = y;
  struct Frame {
    Element* e;
    LONG x, y;
  };
  std::vector<Frame> stack{{this, x, y}};
  while (!stack.empty()) {
    Frame f = stack.back();
    stack.pop_back();
    Element* e = f.e;
    LONG px = f.x + e->position.x, py = f.y + e->position.y;
    if (e == e->root && paint::HasBorder(*e) && ChildrenMoved(*e)) e->repaintMark = TRUE;
    POINT now{px - dx, py - dy};
    if (e->IsFloat()) {
      now = POINT{0, 0};
      e->ToDocumentPoint(now);
    }
    bool moved = now.x != e->documentOrigin.x || now.y != e->documentOrigin.y;
    if (!e->repaintMark && SameRect(e->box, e->paintedBox) && !moved) {
      e->needsRepaint = FALSE;
      for (Element* c = e->lastChild; c; c = c->prevSibling) stack.push_back({c, px, py});
      continue;
    }
    e->needsRepaint = TRUE;
    FillRectColor(dc, OldPlace(*e, dx, dy), EraseColor(*e));
    if (!e->Extra().markerLabel.IsEmpty()) EraseMarkers(*e, dc, dx, dy);
  }
}

void Element::PaintChanged(CDC* dc, LONG x, LONG y) {
  if (!dc) return;
  struct Frame {
    Element* e;
    LONG x, y;
  };
  std::vector<Frame> stack{{this, x, y}};
  while (!stack.empty()) {
    Frame f = stack.back();
    stack.pop_back();
    Element* e = f.e;
    if (e->needsRepaint) {
      e->Paint(dc, f.x, f.y, FALSE);
      continue;
    }
    LONG px = f.x + e->position.x, py = f.y + e->position.y;
    for (Element* c = e->lastChild; c; c = c->prevSibling) stack.push_back({c, px, py});
  }
}

void Element::EraseTagMarkers(CDC* dc, Element*) {
  if (dc) EraseMarkers(*this, dc, 0, 0);
}

void Element::RepaintChanged() {
  Element* r = root ? root : this;
  if (!r->drawing || !r->drawing->memoryDC || !r->drawing->backBuffer) return;
  ElementDrawing& d = *r->drawing;
  paint::UpdatePaintExtents(*r);
  d.extentsFresh = true;
  CDC* memory = d.memoryDC.get();
  d.paintingBand = true;
  d.backBuffer->ForEachPainted(memory, [&](LONG top) {
    r->MarkChanged(memory, 0, -top);
    r->PaintChanged(memory, 0, -top);
  });
  d.paintingBand = false;
}
