// Tables, as far as the block layout needs them: the caption and the rows stacked, the cells of
// a row side by side. With a width (given, or the room the table has) every column gets an
// equal share of it; without one each cell keeps its own width. Column widths from the cells'
// content, spanning cells spread over their columns and the cell re-layout after an edit come
// with the table layout of its own.
#include <algorithm>
#include <vector>

#include "layout/flow/box_values.h"
#include "layout/flow/layout_steps.h"
#include "layout/kinds/table_kinds.h"
#include "layout/tree/tag_codes.h"

namespace flow {
namespace {

class TableBuilder {
 public:
  TableBuilder(Element& table, CDC* dc, BOOL positionOnly, const Frame& frame)
      : table_(table), dc_(dc), positionOnly_(positionOnly), f_(frame) {
    spacing_ = table.Style().cellSpacingSet ? std::max<LONG>(0, table.Style().cellSpacing) : 0;
    width_ = table.specifiedBox.right > 0 ? table.specifiedBox.right : Width(table.contentArea);
    int columns = 0, rows = 0;
    static_cast<CTableElement&>(table).CountRowsColumns(columns, rows);
    columns = std::max(columns, 1);
    LONG inner = width_ - f_.borders.left - f_.borders.right - spacing_ * (columns + 1);
    unit_ = width_ > 0 ? std::max<LONG>(1, inner / columns) : 0;
  }

  void Run() {
    LONG y = f_.offsets.top + spacing_;
    LONG widest = 0;
    for (Element* c = table_.firstChild; c; c = c->nextSibling) {
      LONG height = 0;
      if (c->tagCode == tag_code::kCaption) {
        LONG w = std::max<LONG>(0, width_ - f_.borders.left - f_.borders.right);
        c->SetArea(RECT{0, 0, w, 0}, 1);
        if (!positionOnly_) c->CalcLayoutPass(dc_);
        c->position = POINT{f_.offsets.left, y};
        height = Height(c->box);
      } else if (c->tagCode == tag_code::kTr) {
        c->position = POINT{0, y};
        height = LayOutRow(*c);
      } else if (c->tagCode == tag_code::kTbody || c->tagCode == tag_code::kThead ||
                 c->tagCode == tag_code::kTfoot) {
        c->position = POINT{0, y};
        height = LayOutGroup(*c);
      } else {
        c->position = POINT{0, y};
        c->box = RECT{};
        continue;
      }
      widest = std::max(widest, c->position.x + Width(c->box));
      y = Sum(y, height, spacing_);
    }
    LONG width = std::max(width_, widest + spacing_ + f_.offsets.right);
    table_.box = RECT{0, 0, width, y + f_.offsets.bottom};
    table_.contentHeight = y;
    table_.lastLineAscent = Height(table_.box);
  }

 private:
  LONG LayOutGroup(Element& group) {
    if (!positionOnly_) group.PrepareDC(dc_);
    LONG y = 0, widest = 0;
    for (Element* row = group.firstChild; row; row = row->nextSibling) {
      if (row->tagCode != tag_code::kTr) continue;
      if (y > 0) y = Sum(y, spacing_);
      row->position = POINT{0, y};
      y = Sum(y, LayOutRow(*row));
      widest = std::max(widest, Width(row->box));
    }
    group.box = RECT{0, 0, widest, y};
    return y;
  }

  LONG LayOutRow(Element& row) {
    if (!positionOnly_) row.PrepareDC(dc_);
    LONG x = f_.borders.left + spacing_, height = 0;
    std::vector<Element*> cells;
    for (Element* cell = row.firstChild; cell; cell = cell->nextSibling) {
      if (!cell->isCell) continue;
      LONG span = ColumnSpan(cell);
      LONG width = unit_ > 0 ? unit_ * span + spacing_ * (span - 1) : 0;
      cell->SetArea(RECT{0, 0, width, 0}, 1);
      if (positionOnly_) {
        cell->CalcLayout(dc_, TRUE, FALSE);
      } else {
        cell->PrepareDC(dc_);
        cell->CalcLayoutPass(dc_);
      }
      // The cell's own layout leaves its content at its corner: the table adds its frame.
      RECT b = Borders(*cell), p = Paddings(*cell);
      for (Element* c = cell->firstChild; c; c = c->nextSibling) {
        c->position.x += b.left + p.left;
        c->position.y += b.top + p.top;
      }
      LONG own = Width(cell->box) + b.left + p.left + p.right + b.right;
      cell->box = RECT{0, 0, std::max(width, own),
                       Height(cell->box) + b.top + p.top + p.bottom + b.bottom};
      cell->position = POINT{x, 0};
      x = Sum(x, Width(cell->box), spacing_);
      height = std::max(height, Height(cell->box));
      cells.push_back(cell);
    }
    for (Element* cell : cells) {
      cell->box.bottom = height;
      if (HasAlignment(cell)) cell->AlignContent(cell->Style().alignment);
    }
    row.box = RECT{0, 0, x, height};
    return height;
  }

  Element& table_;
  CDC* dc_;
  const BOOL positionOnly_;
  const Frame& f_;
  LONG spacing_ = 0;
  LONG width_ = 0;
  LONG unit_ = 0;
};

}  // namespace

void LayOutTable(Element& table, CDC* dc, BOOL positionOnly, const Frame& frame) {
  TableBuilder(table, dc, positionOnly, frame).Run();
}

}  // namespace flow
