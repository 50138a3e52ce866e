// After an edit inside one cell the table lays out that cell again, and its row when the cell's
// height changed, as long as the cell's column keeps its width; otherwise it asks for the whole
// table to be laid out again.
#include <algorithm>
#include <vector>

#include "foundation/internal_error.h"
#include "layout/flow/box_values.h"
#include "layout/flow/table_layout.h"
#include "layout/kinds/table_kinds.h"
#include "layout/tree/element_drawing.h"
#include "platform/gdi/dc.h"

namespace {

void GiveArea(Element& cell, const RECT& area) {
  cell.SetArea(area, 4);
  cell.SetArea(area, 1);
}

RECT PixelArea(const Element& cell) {
  const StyleBlock& cs = cell.Style();
  return RECT{0, 0, cs.widthSet && cs.widthUnit == kUnitPixels ? cs.width : 0,
              cs.heightSet && cs.heightUnit == kUnitPixels ? cs.height : 0};
}

class CellRecalc {
 public:
  CellRecalc(CTableElement& table, CTDElement& cell, CDC* dc)
      : t_(table), e_(cell), dc_(dc) {
    table.GetRows(rows_);
  }

  int Run() {
    if (ColumnSpan(&e_) > 1 || RowSpan(&e_) > 1) return 0;
    // Its place in the grid, as the last full layout found it (a cell made since has none).
    auto found = std::find(rows_.begin(), rows_.end(), e_.parent);
    if (found == rows_.end() || e_.gridColumn < 0) return 0;
    row_ = static_cast<int>(found - rows_.begin());
    column_ = e_.gridColumn;
    const RECT assigned = e_.assignedArea, info = e_.infoBox, before = e_.box;
    // Its natural size and minimum as the table's first pass measures them.
    GiveArea(e_, PixelArea(e_));
    e_.MeasureChildren(dc_, TRUE, FALSE);
    const LONG oldMinimum = e_.minWidth;
    SIZE m{};
    e_.GetMinSize(m);
    e_.minWidth = m.cx;
    e_.minHeight = m.cy;
    if (m.cx < oldMinimum && !OtherMinimumAbove(oldMinimum) && oldMinimum == flow::Width(assigned))
      return 0;  // the column may become narrower
    e_.infoBox = e_.box;
    const LONG now = flow::Width(e_.box), was = flow::Width(info);
    if (now != was) {
      const LONG other = WidestOtherInColumn();
      const bool held = other >= now;
      if (now < was) {
        if (other < was || !held || RowSpansCross()) return 0;
        RedoRow();
        return 1;
      }
      if (!held) return 0;
    }
    // At its column's width and as high as its content: a cell as high as its row takes its
    // area back; otherwise the row takes its tallest cell's height again, so that it also
    // shrinks when content went. The row's height is the area's: the cell's box may have been
    // laid out already by the edit.
    RECT natural = assigned;
    natural.bottom = natural.top;
    GiveArea(e_, natural);
    e_.MeasureChildren(dc_, TRUE, FALSE);
    if (flow::Width(e_.box) != flow::Width(before)) return 0;
    if (flow::Height(e_.box) == flow::Height(assigned)) {
      GiveArea(e_, assigned);
      e_.MeasureChildren(dc_, TRUE, FALSE);
      return 1;
    }
    if (RowSpansCross()) return 0;
    RedoRow();
    return 1;
  }

 private:
  std::vector<Element*> RowCells() const {
    std::vector<Element*> cells;
    for (Element* c = rows_[row_]->firstChild; c; c = c->nextSibling)
      if (IsTableCell(c)) cells.push_back(c);
    return cells;
  }

  // The other cells of one column with the cell, by the places the last full layout gave them.
  template <typename Visit>
  void ForOthersInColumn(Visit&& visit) const {
    for (Element* row : rows_) {
      for (Element* c = row->firstChild; c; c = c->nextSibling) {
        if (!IsTableCell(c)) continue;
        auto* cell = static_cast<CTDElement*>(c);
        if (cell->gridColumn > column_) break;
        if (cell != &e_ && cell->gridColumn == column_ && ColumnSpan(cell) == 1) visit(*cell);
      }
    }
  }

  bool OtherMinimumAbove(LONG minimum) const {
    bool above = false;
    ForOthersInColumn([&](CTDElement& c) { above |= c.minWidth > minimum; });
    return above;
  }

  LONG WidestOtherInColumn() const {
    LONG widest = 0;
    ForOthersInColumn([&](CTDElement& c) { widest = std::max(widest, flow::Width(c.infoBox)); });
    return widest;
  }

  // A cell spanning rows reaches into the row: its height hangs on the row's.
  bool RowSpansCross() const {
    if (!t_.hasRowSpans) return false;
    for (int r = 0; r <= row_; ++r) {
      for (Element* c = rows_[r]->firstChild; c; c = c->nextSibling) {
        if (IsTableCell(c) && r + static_cast<CTDElement*>(c)->gridRowSpan > row_ &&
            static_cast<CTDElement*>(c)->gridRowSpan > 1)
          return true;
      }
    }
    return false;
  }

  // The row laid out again at its cells' widths, as high as its tallest cell.
  void RedoRow() {
    std::vector<Element*> cells = RowCells();
    for (Element* c : cells) {
      RECT area = static_cast<CTDElement*>(c)->assignedArea;
      area.bottom = area.top;
      GiveArea(*c, area);
    }
    rows_[row_]->MeasureChildren(dc_, TRUE, FALSE);
    LONG tallest = 0;
    for (Element* c : cells) tallest = std::max(tallest, flow::Height(c->box));
    for (Element* c : cells) {
      RECT area = static_cast<CTDElement*>(c)->assignedArea;
      area.bottom = area.top + tallest;
      GiveArea(*c, area);
    }
    Restack();
  }

  void Restack() {
    rows_[row_]->MeasureChildren(dc_, TRUE, FALSE);
    int answer = 1;
    flow::StackRows(t_, rows_, dc_, TRUE, answer);
  }

  CTableElement& t_;
  CTDElement& e_;
  CDC* dc_;
  std::vector<Element*> rows_;
  int row_ = 0;
  int column_ = 0;
};

}  // namespace

int CTableElement::RecalcCell(Element* cell) {
  if (!cell || !IsTableCell(cell) || GetEnclosingTable(cell) != this) return 0;
  return Guarded("CTableElement::RecalcCell", 0, [&] {
    return CellRecalc(*this, *static_cast<CTDElement*>(cell), RootMemoryDC(*this)).Run();
  }, ReportException);
}
