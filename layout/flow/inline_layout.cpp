// An inline element lays its children out as one run: side by side on a common base line,
// floats at its edges. Inline elements are not aligned and not reordered; their parent's lines
// are.
#include <algorithm>
#include <vector>

#include "layout/tree/element_host.h"
#include "layout/flow/box_values.h"
#include "layout/flow/layout_steps.h"
#include "layout/tree/tag_codes.h"

namespace flow {

LONG WrapStateOf(Element& child) {
  if (child.isWrappedPiece) return 2;
  return PieceStatus(child);
}

void PlacePiece(Element& piece, CDC* dc) {
  CDC* taken = nullptr;
  if (!dc && piece.owner) dc = taken = piece.owner->GetLayoutDC();
  if (!dc) return;
  piece.CalcLayout(dc, TRUE, FALSE);
  piece.RaiseToSpecifiedSize();
  if (taken) piece.owner->ReleaseLayoutDC(taken);
}

void LayOutInline(Element& e, CDC* dc, BOOL positionOnly, const Frame& frame) {
  const LONG piece = WrapStateOf(e);
  e.wrapState = piece;
  RECT offsets = frame.offsets, paddings = frame.paddings;
  // A piece that does not start the element has no left edge; one that does not end it, no
  // right edge.
  if (piece == 1 || piece == 2) offsets.left = paddings.left = 0;
  if (piece == -1 || piece == 2) offsets.right = paddings.right = 0;
  const LONG contentWidth = Width(e.contentArea);

  struct Placed {
    Element* child;
    bool counts;  // takes part in the line height and base line
  };
  std::vector<Placed> children;
  LONG x = offsets.left, lineHeight = 0, lineAscent = 0;
  for (Element* c = e.firstChild; c; c = c->nextSibling) {
    const LONG state = WrapStateOf(*c);
    c->wrapState = state;
    const bool leftCounts = !c->isInline || (!c->isWrappedPiece && StartsHere(state));
    const bool rightCounts = c->isInline && !c->isWrappedPiece && state != -1;
    if (c->IsFloat()) {
      if (!positionOnly) c->CalcLayoutPass(dc);
      if (FloatsRight(c) && contentWidth > 0) {
        c->position.x = std::max<LONG>(0, contentWidth - c->margins.right - Width(c->box) -
                                              frame.borders.right - paddings.left);
      } else {
        c->position.x = 3;
      }
      children.push_back({c, false});
      continue;
    }
    c->position.x = (leftCounts ? c->margins.left : 0) + paddings.left + x;
    if (!positionOnly) c->CalcLayoutPass(dc);
    x = Sum(x, rightCounts ? c->margins.right : 0, Width(c->box), leftCounts ? c->margins.left : 0);
    LONG height = Height(c->box) + (c->isInline ? 0 : c->margins.top + c->margins.bottom);
    lineHeight = std::max(lineHeight, height);
    lineAscent = std::max(lineAscent, c->lastLineAscent);
    children.push_back({c, true});
  }

  // sub and sup move their content by half their font size and make the line that much taller.
  LONG shift = 0;
  const LONG half = e.pixelFontSize / 2;
  if (e.tagCode == tag_code::kSub) {
    shift = half;
    lineHeight += half;
    lineAscent -= half;
  } else if (e.tagCode == tag_code::kSup) {
    shift = -half;
    lineHeight += half;
    lineAscent += half;
  }

  e.box = RECT{0, 0, x + paddings.right + offsets.right + paddings.left,
               frame.borders.top + lineHeight + frame.borders.bottom + paddings.top +
                   paddings.bottom};
  for (const Placed& p : children) {
    Element* c = p.child;
    if (!p.counts) {
      c->position.y = frame.borders.top + lineHeight + paddings.top;
      POINT left, right;
      e.CalcValidPosition(c, c->position.x, c->position.y, left, right, nullptr, FALSE);
      if (FloatsRight(c)) {
        c->position.x = std::max<LONG>(0, c->position.x - right.x);
        c->rightFloatOffset = right.x;
      } else {
        c->position.x += left.x;
      }
      continue;
    }
    c->position.y = shift + frame.borders.top + lineAscent + paddings.top - c->lastLineAscent +
                    (c->isInline ? 0 : c->margins.top);
    e.box.bottom = std::max(e.box.bottom, c->position.y + Height(c->box));
  }
  e.lastLineAscent = lineAscent;
  e.contentHeight = lineHeight;
}

}  // namespace flow
