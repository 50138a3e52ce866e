#pragma once
#include <vector>

#include "layout/tree/element.h"

class CTableElement;

// Where the cells of a table stand: each cell's row and first column, and how many columns and
// rows it covers. A cell takes the first column of its row that no cell of an earlier row
// covers with its row span, so the layout, the grid queries, the header ids and the table
// commands read one grid.
struct TableGridCell {
  Element* cell;
  int row;
  int column;
  int columnSpan;  // at least 1
  int rowSpan;     // at least 1, never past the last row
};

class TableGrid {
 public:
  // The grid of the table's rows (CTableElement::GetRows order) from the first up to lastRow,
  // or of all rows when lastRow is negative.
  explicit TableGrid(const CTableElement& table, int lastRow = -1);

  const std::vector<Element*>& Rows() const { return rows_; }
  int RowCount() const { return static_cast<int>(rows_.size()); }
  // The rows built, each holding the cells [RowBegin(r), RowEnd(r)) of Cells() in order.
  int BuiltRows() const { return static_cast<int>(rowStarts_.size()) - 1; }
  const std::vector<TableGridCell>& Cells() const { return cells_; }
  int RowBegin(int row) const { return rowStarts_[row]; }
  int RowEnd(int row) const { return rowStarts_[row + 1]; }
  // The most columns any built row reaches.
  int Columns() const { return columns_; }
  // The index of the row element among the rows, -1 when it is none of them.
  int RowOf(const Element* row) const;

 private:
  std::vector<Element*> rows_;
  std::vector<TableGridCell> cells_;
  // Invariant: rowStarts_[0] == 0, non-decreasing, its last entry cells_.size().
  std::vector<int> rowStarts_;
  int columns_ = 0;
};

// A cell's spans as the attributes give them: at least 1.
int ColumnSpan(const Element* cell);
int RowSpan(const Element* cell);
// td and th.
inline bool IsTableCell(const Element* e) { return e->isCell; }
