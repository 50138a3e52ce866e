// Element::CalcLayout: the steps every element's layout goes through, then the inline run or
// the line boxes.
#include "layout/flow/bidi.h"
#include "layout/flow/box_values.h"
#include "layout/flow/layout_steps.h"
#include "layout/paint/repaint.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_helpers.h"

namespace flow {

Frame ResolveFrame(Element& e) {
  Frame f;
  f.borders = Borders(e);
  // A cell's offsets are zero, while its real border widths stay available in borders.
  f.offsets = e.isCell ? RECT{} : f.borders;
  f.paddings = Paddings(e);
  const StyleBlock& s = e.Style();
  if (s.widthSet && (s.widthUnit == kUnitPercent || s.widthUnit == kUnitEm)) {
    LONG width;
    if (s.widthUnit == kUnitPercent) {
      // Multiplied in 64 bits and then limited by Sum. For a cell, 50% of 600 is 300, and cell
      // spacing 2, borders of 1 and paddings of 4 on each side leave 288.
      width = Sum(static_cast<long long>(s.width) * Width(e.containingArea) / 100);
      if (e.isCell)
        width -= s.cellSpacing + f.borders.left + f.borders.right + f.paddings.left +
                 f.paddings.right;
    } else {
      width = e.GetPxValue(s.width, kUnitEm, 1, 0);
    }
    e.specifiedBox.right = width;
    e.contentArea.right = e.contentArea.left + width;
    // Type 3 hands the new width to the children with height 0 and leaves this element's own
    // content area as just set.
    e.SetArea(RECT{e.contentArea.left, e.contentArea.top, e.contentArea.left + width,
                   e.contentArea.top},
              3);
  }
  if (s.heightSet && (s.heightUnit == kUnitPercent || s.heightUnit == kUnitEm)) {
    LONG height = 0;
    if (s.heightUnit == kUnitPercent) {
      LONG basis = Height(e.containingArea);
      // When neither this containing area nor the parent's has a height, the result stays 0 and
      // the values from before are kept.
      if (basis <= 0 && e.parent) basis = Height(e.parent->containingArea);
      if (basis > 0) height = Sum(static_cast<long long>(s.height) * basis / 100);
    } else {
      height = e.GetPxValue(s.height, kUnitEm, 1, 0);
    }
    if (height != 0) {
      e.specifiedBox.bottom = height;
      e.contentArea.bottom = e.contentArea.top + height;
    }
  }
  return f;
}

}  // namespace flow

int Element::CalcLayout(CDC* dc, BOOL positionOnly, BOOL) {
  // This comes first because it can split runs and the inline elements around them, and the later
  // steps must work on the final children.
  flow::SplitRightToLeftRuns(*this, dc);
  ResolveBoxMetrics(dc, FALSE, FALSE);
  // Columns have no content to place, so they stop once their margins are resolved.
  if (tagCode == tag_code::kColgroup || tagCode == tag_code::kCol) return 1;
  flow::Frame frame = flow::ResolveFrame(*this);
  // A custom element holding blocks is laid out as a block from now on.
  if (isInline && tagCode == tag_code::kCustom && HasBlockChild(this, true)) isInline = FALSE;
  if (isInline) {
    flow::LayOutInline(*this, dc, positionOnly, frame);
  } else {
    flow::LayOutLines(*this, dc, positionOnly, frame);
  }
  paint::AfterLayout(*this);
  return 1;
}
