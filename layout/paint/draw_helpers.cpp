/*
 * Draws filled, framed, round and inverted shapes with pens and brushes that last for one call,
 * and passes an element's pattern brush request to its document.
 */
#include "layout/paint/draw_helpers.h"

#include "layout/tree/element_host.h"
#include "layout/tree/element.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/gdi/pen.h"

void FillRectColor(CDC* dc, const RECT& rect, COLORREF colour) {
  if (!dc) return;
  CBrush brush;
  if (!brush.CreateSolidBrush(colour)) return;
  dc->FillRect(&rect, &brush);
}

void FrameRectBrush(CDC* dc, const RECT& rect, CBrush* brush) {
  if (dc && brush && brush->IsValid()) dc->FrameRect(&rect, brush);
}

void FrameRectColor(CDC* dc, const RECT& rect, COLORREF colour) {
  CBrush brush;
  // A null dc is caught in FrameRectBrush.
  if (brush.CreateSolidBrush(colour)) FrameRectBrush(dc, rect, &brush);
}

void DrawCircle(CDC* dc, const RECT& rect, COLORREF colour) {
  if (!dc) return;
  CPen pen;
  if (!pen.CreatePen(PS_SOLID, 1, colour)) return;
  CPen* previous = dc->SelectObject(&pen);
  // Only the width counts: a 20 by 10 rectangle at the origin gives radius 10 around (10, 5),
  // reaching 5 above and below it.
  LONG radius = (rect.right - rect.left) / 2;
  LONG cx = (rect.left + rect.right) / 2;
  LONG cy = (rect.top + rect.bottom) / 2;
  // AngleArc first draws a line from the current position, so start at the arc's zero-degree
  // point.
  dc->MoveTo(cx + radius, cy);
  // A negative radius would wrap to a huge DWORD.
  dc->AngleArc(cx, cy, static_cast<DWORD>(radius < 0 ? 0 : radius), 0.0f, 360.0f);
  dc->SelectObject(previous);
}

void FillEllipse(CDC* dc, const RECT& rect, COLORREF colour) {
  if (!dc) return;
  CPen pen;
  CBrush brush;
  if (!pen.CreatePen(PS_SOLID, 1, colour) || !brush.CreateSolidBrush(colour)) return;
  CPen* previousPen = dc->SelectObject(&pen);
  CBrush* previousBrush = dc->SelectObject(&brush);
  dc->Ellipse(&rect);
  // The local brush and pen must leave the dc before they are destroyed.
  dc->SelectObject(previousBrush);
  dc->SelectObject(previousPen);
}

void InvertRectangle(CDC* dc, const RECT& rect) {
  if (dc) dc->InvertRect(&rect);
}

CBrush* Element::GetStyleBrush(CDC* dc, int type, COLORREF colour, int key) const {
  ElementDocument* doc = GetDocument();
  return doc ? doc->GetPatternBrush(dc, type, colour, key) : nullptr;
}
