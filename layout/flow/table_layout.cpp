// The table's own layout: the column widths from the cells' natural widths, their percentages
// and pixel widths, the cells that span columns, the shrink passes of a table too narrow for its
// content or the sharing of the room a wider one has; then the rows and the caption stacked.
// Every step is one short block in the order of the algorithm; the working data lives for one
// layout.
#include <algorithm>
#include <vector>

#include "foundation/internal_error.h"
#include "layout/flow/box_values.h"
#include "layout/flow/table_layout.h"
#include "layout/kinds/table_kinds.h"
#include "layout/tree/tag_codes.h"

namespace flow {
namespace {

// Passes of the shrinking of a table too narrow for its content.
constexpr int kMaxShrinkPasses = 19;

enum ColumnState { kFlexible = 0, kFixed = 1, kWidened = 2 };

// One cell of the column table.
struct CellRecord {
  CTDElement* cell;
  int column;
  int columnSpan;
  int rowSpan;
  Px naturalWidth;
  Px height;
  Px assignedWidth;
};

// One row: its cells [begin, end) of the cell records.
struct RowRecord {
  Element* row;
  int begin;
  int end;
};

// A cell spanning two or more columns, with the width it needs.
struct SpanEntry {
  int column;
  Px needed;
  int span;
};

class TableLayout {
 public:
  TableLayout(CTableElement& table, CDC* dc, BOOL positionOnly)
      : t_(table), dc_(dc), positionOnly_(positionOnly) {
    s_ = std::max<Px>(0, table.Style().cellSpacing);
    RECT b = Borders(table);
    L_ = b.left;
    T_ = b.top;
    R_ = b.right;
    B_ = b.bottom;
  }

  // Algorithm 1; the answer of the caption's second layout when it ran one.
  int Run() {
    if (!positionOnly_) {
      for (Element* c = t_.firstChild; c; c = c->nextSibling) {
        c->position = POINT{0, 0};
        c->CalcLayoutPass(dc_);
      }
    }
    t_.box = RECT{};
    GetTableInfo();
    FindAvailableWidth();
    ComputeColumnTable();
    Px natural = Natural();
    if (W_ == 0) {
      Px content = Width(t_.contentArea);
      W_ = content - R_ - L_ > 0 && content < R_ + natural + L_ ? content - R_ - L_ : natural;
    }
    ComputeWeights(natural);
    if (W_ < natural) {
      TooNarrow(natural);
    } else {
      ShareSurplus(natural);
    }
    int answer = 1;
    if (!FinalCalc(answer)) return answer;
    return 1;
  }

 private:
  Px Natural() const {
    Px n = s_;
    for (Px w : width_) n += w;
    return n;
  }

  // The grid and the cells' records (Algorithm 6.1 and 6.2, before the widths are read).
  void GetTableInfo() {
    TableGrid grid(t_);
    columns_ = grid.Columns();
    t_.columnCount = columns_;
    t_.hasRowSpans = false;
    rows_.reserve(static_cast<size_t>(grid.RowCount()));
    cells_.reserve(grid.Cells().size());
    for (int r = 0; r < grid.BuiltRows(); ++r) {
      RowRecord row{grid.Rows()[r], static_cast<int>(cells_.size()), 0};
      for (int i = grid.RowBegin(r); i < grid.RowEnd(r); ++i) {
        const TableGridCell& g = grid.Cells()[i];
        auto* cell = static_cast<CTDElement*>(g.cell);
        cell->gridColumn = g.column;
        cell->gridRowSpan = g.rowSpan;
        if (g.rowSpan > 1) t_.hasRowSpans = true;
        cells_.push_back({cell, g.column, g.columnSpan, g.rowSpan, Width(cell->box),
                          Height(cell->box), 0});
      }
      row.end = static_cast<int>(cells_.size());
      rows_.push_back(row);
    }
    tallest_.assign(rows_.size(), 0);
  }

  // Algorithm 5: the width the columns have, W (0: none given).
  void FindAvailableWidth() {
    const StyleBlock& st = t_.Style();
    Px c = 0;
    if (st.widthSet && st.widthUnit == kUnitPercent) {
      c = PercentOf(st.width, Width(t_.containingArea));
      t_.specifiedBox.right = ToLong(c);
      t_.contentArea.right = t_.contentArea.left + ToLong(c);
      if (c >= 1) W_ = c - R_ - L_ - s_;
    } else if (st.widthSet && st.widthUnit == kUnitPixels) {
      c = t_.specifiedBox.right > 0 ? t_.specifiedBox.right : st.width;
      if (c >= 1) W_ = c - R_ - L_ - s_;
    }
    if (st.heightSet && st.heightUnit == kUnitPercent) {
      LONG h = ToLong(PercentOf(st.height, Height(t_.containingArea)));
      t_.specifiedBox.bottom = h;
      t_.contentArea.bottom = t_.contentArea.top + h;
    }
    const Px minimum = t_.minimumWidth;
    if (minimum > 0 && c < minimum) W_ = minimum - R_ - L_;
  }

  // Algorithm 6.2 and 6.3: the natural column widths, the fixed columns, the spanning cells
  // spread over their columns.
  void ComputeColumnTable() {
    state_.assign(static_cast<size_t>(columns_), kFlexible);
    width_.assign(static_cast<size_t>(columns_), 0);
    minimum_.assign(static_cast<size_t>(columns_), 0);
    std::vector<SpanEntry> spans;
    for (size_t r = 0; r < rows_.size(); ++r) {
      for (int i = rows_[r].begin; i < rows_[r].end; ++i) {
        CellRecord& rec = cells_[i];
        const StyleBlock& cs = rec.cell->Style();
        if (cs.widthSet && cs.widthUnit == kUnitPercent) {
          state_[rec.column] = kFixed;
        } else if (cs.widthSet && cs.widthUnit == kUnitPixels && W_ != 0) {
          state_[rec.column] = kFixed;
        }
        if (rec.rowSpan == 1) tallest_[r] = std::max(tallest_[r], rec.height);
        if (rec.columnSpan < 2) {
          width_[rec.column] = std::max(width_[rec.column], s_ + rec.naturalWidth);
        } else {
          spans.push_back({rec.column, s_ + rec.naturalWidth, rec.columnSpan});
        }
        rec.cell->infoBox = rec.cell->box;
      }
    }
    for (const SpanEntry& e : spans) {
      Px sum = 0;
      int open = 0;
      for (int c = e.column; c < e.column + e.span; ++c) {
        sum += width_[c];
        if (state_[c] != kFixed) ++open;
      }
      if (sum >= e.needed || open == 0) continue;
      const Px shortfall = e.needed - sum, share = shortfall / open;
      int last = -1;
      for (int c = e.column; c < e.column + e.span; ++c) {
        if (state_[c] == kFixed) continue;
        width_[c] += share;
        last = c;
      }
      width_[last] += shortfall - share * open;
    }
  }

  Px Weight(int c) const {
    Px w = width_[c] - s_;
    return w > 0 ? w : 1;
  }

  // Algorithm 7: the flexible weights F, their count and the fixed part P.
  void ComputeWeights(Px natural) {
    CountFlexible();
    if (F_ < 1 && W_ > natural) {
      for (int c = 0; c < columns_; ++c)
        if (state_[c] != kWidened) state_[c] = kFlexible;
      CountFlexible();
    }
    F_ = std::max<Px>(F_, 1);
  }

  void CountFlexible() {
    F_ = 0;
    P_ = s_;
    for (int c = 0; c < columns_; ++c) {
      if (state_[c] == kFlexible) {
        F_ += Weight(c);
        P_ += s_;
      } else {
        P_ += width_[c];
      }
    }
  }

  // The smallest a flexible column may become.
  Px Floor(int c) const { return s_ + minimum_[c]; }

  // Algorithm 8: the table is narrower than its content.
  void TooNarrow(Px natural) {
    GetTableCellMinWidth();
    for (int pass = 1; pass <= kMaxShrinkPasses; ++pass) {
      bool squeezed = false;
      // 1. When the fixed part alone does not fit, every column not widened may give way.
      if (P_ >= W_) {
        P_ = s_;
        for (int c = 0; c < columns_; ++c) {
          if (state_[c] == kWidened) {
            P_ += width_[c];
            continue;
          }
          if (state_[c] != kFlexible) F_ += width_[c] - s_;
          state_[c] = kFlexible;
          P_ += s_;
        }
        F_ = std::max<Px>(F_, 1);
        if (P_ >= W_) {
          for (int c = 0; c < columns_; ++c)
            if (state_[c] == kFlexible) width_[c] = s_ + std::max<Px>(1, minimum_[c]);
          squeezed = true;
        }
      }
      if (!squeezed) TakeExcess(natural);
      // 4. The widths assigned; a cell that came out wider widens its first column.
      AssignWidth(tallest_);
      bool widened = false, grew = false;
      for (size_t r = 0; r < rows_.size(); ++r) {
        for (int i = rows_[r].begin; i < rows_[r].end; ++i) {
          CellRecord& rec = cells_[i];
          const Px w = Width(rec.cell->box);
          if (w > rec.assignedWidth) {
            state_[rec.column] = kWidened;
            width_[rec.column] += w - rec.assignedWidth;
            widened = true;
          }
          if (rec.rowSpan == 1 && Height(rec.cell->box) > tallest_[r]) {
            tallest_[r] = Height(rec.cell->box);
            grew = true;
          }
        }
      }
      if (SpanRows(tallest_)) grew = true;
      // 5. and 6.
      if (widened) {
        natural = Natural();
        CountFlexible();
        F_ = std::max<Px>(F_, 1);
        const bool open = std::any_of(state_.begin(), state_.end(),
                                      [](int st) { return st != kWidened; });
        if (open) continue;
        std::fill(tallest_.begin(), tallest_.end(), 0);
        AssignWidth(tallest_);
        GetMaxHeight(tallest_);
        AssignWidth(tallest_);
        return;
      }
      if (grew) AssignWidth(tallest_);
      return;
    }
  }

  // Algorithm 8, steps 2 and 3: the excess taken from the flexible columns, none below its
  // minimum.
  void TakeExcess(Px natural) {
    const Px excess = natural - W_;
    Px rest = excess;
    int last = -1;
    for (int c = 0; c < columns_; ++c) {
      if (state_[c] != kFlexible) continue;
      last = c;
      const Px room = width_[c] - s_;
      const Px share = room * excess / F_;
      if (share > room) {
        width_[c] = s_;
        rest -= room;
      } else {
        width_[c] -= share;
        rest -= share;
      }
    }
    if (last >= 0 && rest > 0) width_[last] = std::max(s_, width_[last] - rest);
    Px slack = 0, total = 0;
    for (int c = 0; c < columns_; ++c) {
      if (state_[c] == kFlexible) {
        if (width_[c] < Floor(c)) width_[c] = Floor(c);
        else slack += width_[c] - Floor(c);
      }
      total += width_[c];
    }
    if (total > W_ && slack > 0) {
      const Px over = total - W_;
      for (int c = 0; c < columns_; ++c) {
        if (state_[c] != kFlexible) continue;
        if (over >= slack) {
          width_[c] = Floor(c);
        } else {
          width_[c] -= (width_[c] - Floor(c)) * over / slack;
          if (width_[c] < Floor(c)) width_[c] = Floor(c);
        }
      }
    }
  }

  // Algorithm 9: the room beyond the natural width shared by weight, the pixels left over one
  // at a time.
  void ShareSurplus(Px natural) {
    const Px surplus = W_ - natural;
    Px given = 0;
    int last = -1;
    for (int c = 0; c < columns_; ++c) {
      if (state_[c] != kFlexible) continue;
      const Px gain = Weight(c) * surplus / F_;
      width_[c] += gain;
      given += gain;
      last = c;
    }
    Px left = surplus - given;
    for (int c = 0; c < columns_ && left > 0 && last >= 0; ++c) {
      if (state_[c] != kFlexible) continue;
      ++width_[c];
      --left;
    }
    if (last >= 0 && left > 0) width_[last] += left;
    AssignWidth(tallest_);
    std::vector<Px> again = tallest_;
    GetMaxHeight(again);
    if (again != tallest_) {
      tallest_ = std::move(again);
      AssignWidth(tallest_);
    }
  }

  // Algorithm 10: every cell gets its columns' width and its rows' height as its given and
  // content area; the rows are measured again at it. A row none of whose cells changed is
  // left as it is.
  void AssignWidth(const std::vector<Px>& tallest) {
    std::vector<Px> left(static_cast<size_t>(columns_) + 1, 0);
    for (int c = 0; c < columns_; ++c) left[c + 1] = left[c] + width_[c];
    t_.columnLefts.resize(static_cast<size_t>(columns_));
    for (int c = 0; c < columns_; ++c) t_.columnLefts[c] = ToLong(left[c]);
    std::vector<Px> top(tallest.size() + 1, 0);
    for (size_t r = 0; r < tallest.size(); ++r) top[r + 1] = top[r] + tallest[r] + s_;
    Guarded("CTableElement::AssignWidth", [&] {
      for (size_t r = 0; r < rows_.size(); ++r) {
        bool changed = false;
        for (int i = rows_[r].begin; i < rows_[r].end; ++i) {
          CellRecord& rec = cells_[i];
          const Px w = left[rec.column + rec.columnSpan] - left[rec.column] - s_;
          const Px h = top[r + rec.rowSpan] - top[r] - s_;
          RECT area{0, 0, ToLong(w), ToLong(h)};
          rec.assignedWidth = area.right;
          rec.cell->assignedArea = area;
          if (EqualRect(&area, &rec.cell->Extra().givenArea)) continue;
          changed = true;
          // The given area, and the content area handed down the cell: what giving it as the
          // root's area first would hand down is replaced by this at once.
          rec.cell->SetArea(area, 4);
          rec.cell->SetArea(area, 1);
        }
        if (changed) rows_[r].row->MeasureChildren(dc_, TRUE, FALSE);
      }
    }, Element::ReportException);
  }

  // Algorithm 11: each row as high as its tallest cell; then the rows a cell spans grow, the
  // last of them, so far as the cell needs.
  void GetMaxHeight(std::vector<Px>& tallest) {
    Guarded("CTableElement::GetMaxHeight", [&] {
      for (size_t r = 0; r < rows_.size(); ++r) {
        for (int i = rows_[r].begin; i < rows_[r].end; ++i) {
          const CellRecord& rec = cells_[i];
          if (rec.rowSpan == 1) tallest[r] = std::max<Px>(tallest[r], Height(rec.cell->box));
        }
      }
      SpanRows(tallest);
    }, Element::ReportException);
  }

  // The rows of a cell spanning several grow so far as it needs; true when any grew.
  bool SpanRows(std::vector<Px>& tallest) {
    bool grew = false;
    for (size_t r = 0; r < rows_.size(); ++r) {
      for (int i = rows_[r].begin; i < rows_[r].end; ++i) {
        const CellRecord& rec = cells_[i];
        if (rec.rowSpan < 2) continue;
        Px have = s_ * (rec.rowSpan - 1);
        for (int k = 0; k < rec.rowSpan; ++k) have += tallest[r + k];
        const Px need = std::max<Px>(rec.height, Height(rec.cell->box));
        if (need > have) {
          tallest[r + rec.rowSpan - 1] += need - have;
          grew = true;
        }
      }
    }
    return grew;
  }

  // Algorithm 13.1: each column's minimum, a spanning cell's share spread over its columns.
  void GetTableCellMinWidth() {
    Guarded("CTableElement::GetTableCellMinWidth", [&] {
      for (CellRecord& rec : cells_) {
        SIZE m{};
        rec.cell->GetMinSize(m);
        const LONG share = m.cx / rec.columnSpan;
        rec.cell->minWidth = share;
        rec.cell->minHeight = m.cy;
        if (share <= 0) continue;
        for (int c = rec.column; c < rec.column + rec.columnSpan; ++c)
          minimum_[c] = std::max<Px>(minimum_[c], share);
      }
    }, Element::ReportException);
  }

  // Algorithm 12: the caption and the rows stacked, the table sized. 0 when it ran the
  // caption's second layout, whose answer is in answer.
  int FinalCalc(int& answer) {
    int result = 1;
    Guarded("CTableElement::FinalCalc", [&] {
      std::vector<Element*> rows;
      for (const RowRecord& r : rows_) rows.push_back(r.row);
      result = StackRows(t_, rows, dc_, positionOnly_, answer);
    }, Element::ReportException);
    return result;
  }

  CTableElement& t_;
  CDC* dc_;
  const BOOL positionOnly_;
  Px s_ = 0, L_ = 0, T_ = 0, R_ = 0, B_ = 0;
  Px W_ = 0;  // the width the columns have
  Px F_ = 0;  // the flexible weights
  Px P_ = 0;  // the fixed part
  int columns_ = 0;
  std::vector<RowRecord> rows_;
  std::vector<CellRecord> cells_;
  std::vector<Px> tallest_;
  std::vector<int> state_;
  std::vector<Px> width_;  // a column's content width and one cell spacing
  std::vector<Px> minimum_;
};

bool IsRowGroup(const Element* e) {
  return e->tagCode == tag_code::kThead || e->tagCode == tag_code::kTbody ||
         e->tagCode == tag_code::kTfoot;
}

LONG MarkerHeight(const Element* e, int which) {
  return e->Extra().markerLabel.IsEmpty() ? 0 : Height(e->Extra().markerRects[which]);
}

}  // namespace

int StackRows(CTableElement& t, const std::vector<Element*>& rows, CDC* dc, BOOL positionOnly,
              int& answer) {
  const RECT b = Borders(t);
  const Px s = std::max<Px>(0, t.Style().cellSpacing);
  const Px x = s + b.left;
  Px content = 0;
  for (Element* row : rows) {
    row->position.x = ToLong(x);
    content = std::max<Px>(content, x + Width(row->box));
  }
  Px y = b.top + s;
  Element* caption = t.FindChildOfKind(tag_code::kCaption);
  if (caption) {
    if (!positionOnly) {
      caption->position = POINT{0, caption->Extra().markerLabel.IsEmpty() ? 0 : MarkerHeight(caption, 0) + 1};
      const LONG w = ToLong(content + s + b.right);
      caption->contentArea.right = caption->contentArea.left + w;
      caption->specifiedBox.right = w;
      caption->MeasureChildren(dc, TRUE, FALSE);
      caption->box.bottom += 2;
      for (Element* c = caption->firstChild; c; c = c->nextSibling) c->position.y += 1;
    }
    y += Height(caption->box) + 2 + MarkerHeight(caption, 0) + MarkerHeight(caption, 1);
  }
  for (Element* row : rows) {
    y += MarkerHeight(row, 0);
    row->position.y = ToLong(y);
    y += Height(row->box) + s + MarkerHeight(row, 1);
  }
  t.box = RECT{0, 0, ToLong(content + b.right + s), ToLong(y + b.bottom)};
  t.contentHeight = ToLong(y);
  t.lastLineAscent = Height(t.box);
  if (!positionOnly && caption && Width(caption->box) > Width(t.box)) {
    t.minimumWidth = Width(caption->box);
    if (!t.layoutGuard) {
      t.layoutGuard = 1;
      answer = t.CalcLayout(dc, TRUE, FALSE);
      t.layoutGuard = 0;
      return 0;
    }
  }
  for (Element* c = t.firstChild; c; c = c->nextSibling) {
    if (!IsRowGroup(c)) continue;
    c->position.y = 0;
    c->CalcLayout(dc, TRUE, FALSE);
  }
  return 1;
}

}  // namespace flow

int CTableElement::CalcLayout(CDC* dc, BOOL positionOnly, BOOL) {
  ResolveBoxMetrics(dc, FALSE, FALSE);
  int answer = 1;
  Guarded("CTableElement::StyleChanged", [&] {
    answer = flow::TableLayout(*this, dc, positionOnly).Run();
  }, ReportException);
  minimumWidth = 0;
  return answer;
}

void CTableElement::AssignChildAreas(CDC*) {
  // A cell's percentage is of the room its table gives the columns, not of the page around
  // the table.
  const RECT b = flow::Borders(*this);
  const flow::Px s = std::max<flow::Px>(0, Style().cellSpacing);
  flow::Px outer = flow::Width(contentArea);
  if (Style().widthSet && Style().widthUnit == kUnitPercent)
    outer = flow::PercentOf(Style().width, flow::Width(containingArea));
  else if (Style().widthSet && Style().widthUnit == kUnitPixels)
    outer = specifiedBox.right > 0 ? specifiedBox.right : Style().width;
  const LONG basis = flow::ToLong(std::max<flow::Px>(0, outer - b.left - b.right - 2 * s));
  std::vector<Element*> rows;
  GetRows(rows);
  for (Element* row : rows) {
    for (Element* cell = row->firstChild; cell; cell = cell->nextSibling) {
      if (!IsTableCell(cell)) continue;
      const StyleBlock& cs = cell->Style();
      RECT area{0, 0, cs.widthSet && cs.widthUnit == kUnitPixels ? cs.width : 0,
                cs.heightSet && cs.heightUnit == kUnitPixels ? cs.height : 0};
      cell->SetArea(area, 4);
      cell->SetArea(area, 1);
      cell->containingArea.right = cell->containingArea.left + basis;
    }
  }
}

void CTableElement::GetMinSize(SIZE& size) {
  Guarded("CTableElement::GetMinSize", [&] {
    const StyleBlock& st = Style();
    flow::Px minimum;
    if (st.widthSet && st.widthUnit == kUnitPixels) {
      minimum = specifiedBox.right > 0 ? specifiedBox.right : st.width;
    } else {
      TableGrid grid(*this);
      std::vector<flow::Px> columns(static_cast<size_t>(grid.Columns()), 0);
      for (const TableGridCell& g : grid.Cells()) {
        SIZE m{};
        g.cell->GetMinSize(m);
        const LONG share = m.cx / g.columnSpan;
        for (int c = g.column; c < g.column + g.columnSpan; ++c)
          columns[c] = std::max<flow::Px>(columns[c], share);
      }
      const flow::Px s = std::max<flow::Px>(0, st.cellSpacing);
      const RECT b = flow::Borders(*this);
      minimum = b.left + b.right + s;
      for (flow::Px m : columns) minimum += m + s;
      if (Element* caption = FindChildOfKind(tag_code::kCaption)) {
        SIZE m{};
        caption->GetMinSize(m);
        minimum = std::max<flow::Px>(minimum, m.cx);
      }
    }
    size.cx = std::max(size.cx, flow::ToLong(minimum));
  }, ReportException);
}
