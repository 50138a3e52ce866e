/*
 * Places the cells of a table on a grid of rows and columns and answers position queries from it.
 * TableGrid gathers the rows, moves each cell past the columns still held by row spans from above,
 * and stores one flat cell list with a start index for each row. The table's queries build a new
 * grid on each call, where possible only down to the row they need, so no grid has to be kept in
 * step with edits. The td methods find their enclosing table and pass the question on.
 */
#include "layout/kinds/table_grid.h"

#include <algorithm>

#include "foundation/internal_error.h"
#include "layout/kinds/table_kinds.h"
#include "layout/tree/tag_codes.h"

namespace {

constexpr int kRowKind = tag_code::kTr;
constexpr int kColumnKind = tag_code::kTd;

bool IsRowGroup(const Element* e) {
  return e->tagCode == tag_code::kThead || e->tagCode == tag_code::kTbody ||
         e->tagCode == tag_code::kTfoot;
}

bool Covers(const TableGridCell& g, int column) {
  return g.column <= column && column < g.column + g.columnSpan;
}

// The cell of the grid that starts at or covers the column in its row, or null.
const TableGridCell* CellAt(const TableGrid& grid, int row, int column) {
  if (row < 0 || row >= grid.BuiltRows() || column < 0) return nullptr;
  for (int i = grid.RowBegin(row); i < grid.RowEnd(row); ++i) {
    const TableGridCell& g = grid.Cells()[i];
    if (Covers(g, column)) return &g;
    // Cells of a row stand in rising column order, so once one starts past the column there is no
    // match. A column held by a row span from above gives null: below a two-row cell at column 0,
    // row 1 has its first cell at column 1.
    if (g.column > column) break;
  }
  return nullptr;
}

}  // namespace

int ColumnSpan(const Element* cell) { return cell->Style().colSpan < 2 ? 1 : cell->Style().colSpan; }

int RowSpan(const Element* cell) { return cell->Style().rowSpan < 2 ? 1 : cell->Style().rowSpan; }

TableGrid::TableGrid(const CTableElement& table, int lastRow) {
  table.GetRows(rows_);
  const int count = RowCount();
  // A lastRow past the end is cut to the rows there are, so callers must check BuiltRows before
  // indexing by row.
  const int built = lastRow < 0 ? count : std::min(lastRow + 1, count);
  rowStarts_.reserve(static_cast<size_t>(built) + 1);
  // The leading 0 lets RowEnd(r) be the next entry for every built row, and makes BuiltRows 0 for
  // a table without rows.
  rowStarts_.push_back(0);
  // For each column: the last row a cell of an earlier row covers it to, and the column after
  // that cell, so that a row passes a covering cell in one step.
  std::vector<int> coveredTo;
  std::vector<int> coverEnd;
  for (int r = 0; r < built; ++r) {
    int column = 0;
    for (Element* c = rows_[r]->firstChild; c; c = c->nextSibling) {
      if (!IsTableCell(c)) continue;
      // Repeats because covering cells can stand side by side. coverEnd is always greater than the
      // column it is stored for, so each step moves on.
      while (column < static_cast<int>(coveredTo.size()) && coveredTo[column] >= r)
        column = coverEnd[column];
      const int span = ColumnSpan(c);
      // Cut by the rows of the whole table, not by those built, so a cell's span is the same for
      // every lastRow. At row 3 of 5, a span of 4 becomes 2.
      const int rows = std::min(RowSpan(c), count - r);
      cells_.push_back({c, r, column, span, rows});
      const int end = column + span;
      if (rows > 1) {
        if (static_cast<int>(coveredTo.size()) < end) {
          // -1 means never covered, as it is below every row index.
          coveredTo.resize(static_cast<size_t>(end), -1);
          coverEnd.resize(static_cast<size_t>(end), 0);
        }
        // A cell at row 0, column 1 that spans two columns and two rows marks columns 1 and 2 as
        // covered to row 1 with end 3, so in row 1 the cell after column 0 goes to column 3.
        for (int k = column; k < end; ++k) {
          coveredTo[k] = r + rows - 1;
          coverEnd[k] = end;
        }
      }
      column = end;
    }
    columns_ = std::max(columns_, column);
    rowStarts_.push_back(static_cast<int>(cells_.size()));
  }
  // A row span may reach past the last cell of the rows it covers.
  for (const TableGridCell& g : cells_) columns_ = std::max(columns_, g.column + g.columnSpan);
}

int TableGrid::RowOf(const Element* row) const {
  auto found = std::find(rows_.begin(), rows_.end(), row);
  return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

// The search starts at the parent, so a table gets the table around it and a cell gets the
// innermost one; null outside any table.
CTableElement* GetEnclosingTable(const Element* element) {
  for (Element* a = element ? element->parent : nullptr; a; a = a->parent) {
    if (a->tagCode == tag_code::kTable) return static_cast<CTableElement*>(a);
  }
  return nullptr;
}

Element* Element::FindChildOfKind(LONG code) const {
  for (Element* c = firstChild; c; c = c->nextSibling) {
    if (c->tagCode == code) return c;
  }
  return nullptr;
}

// Appends to the list without clearing it, in the order of the tree: a tfoot standing before the
// tbody comes first. Only direct children and those of row groups are looked at, so rows of nested
// tables stay out.
void CTableElement::GetRows(std::vector<Element*>& list) const {
  for (Element* c = firstChild; c; c = c->nextSibling) {
    if (c->tagCode == tag_code::kTr) {
      list.push_back(c);
    } else if (IsRowGroup(c)) {
      for (Element* r = c->firstChild; r; r = r->nextSibling) {
        if (r->tagCode == tag_code::kTr) list.push_back(r);
      }
    }
  }
}

int CTableElement::CountRowsColumns(int& columns, int& rows) {
  TableGrid grid(*this);
  columns = grid.Columns();
  rows = grid.RowCount();
  // The count is also kept on the table, so this query changes the element.
  columnCount = columns;
  return 1;
}

void CTableElement::GetCells(std::vector<Element*>& list, int kind, int index) const {
  if (kind != kRowKind && kind != kColumnKind) return;
  int onlyRow = -1, column = index;
  if (kind == kRowKind) {
    onlyRow = index;
  } else if (index < 0) {
    // A negative column index packs one cell as -(row * 1000 + column): -2003 is row 2, column 3,
    // and -5 is row 0, column 5. The column part thus ends at 999, and index 0 still means the
    // whole of column 0.
    onlyRow = -index / 1000;
    column = -index % 1000;
  }
  TableGrid grid(*this, onlyRow);
  // A negative row index lists the cells of all rows, and one past the end lists none. In a column
  // query a cell spanning several rows appears once, for the row it starts in.
  for (int r = onlyRow < 0 ? 0 : onlyRow; r < grid.BuiltRows(); ++r) {
    if (kind == kRowKind) {
      for (int i = grid.RowBegin(r); i < grid.RowEnd(r); ++i) list.push_back(grid.Cells()[i].cell);
    } else if (const TableGridCell* g = CellAt(grid, r, column)) {
      list.push_back(g->cell);
    }
  }
}

int CTableElement::FindCellPosition(const Element* cell, int& row, int& column) const {
  if (!cell) return 0;
  return Guarded("CTableElement::FindCellPosition", 0, [&] {
    std::vector<Element*> rows;
    GetRows(rows);
    auto found = std::find(rows.begin(), rows.end(), cell->parent);
    if (found == rows.end()) return 0;
    // Later rows cannot move the cells of earlier ones, so building stops at the cell's own row,
    // which is then the last one built.
    TableGrid grid(*this, static_cast<int>(found - rows.begin()));
    const int r = grid.BuiltRows() - 1;
    for (int i = grid.RowBegin(r); i < grid.RowEnd(r); ++i) {
      const TableGridCell& g = grid.Cells()[i];
      if (g.cell != cell) continue;
      // The outputs are written only on success; callers must not read them after a 0.
      row = g.row;
      column = g.column;
      return 1;
    }
    return 0;
  }, ReportException);
}

Element* CTableElement::GetCellFromPosition(int row, int column) const {
  if (row < 0 || column < 0) return nullptr;
  return Guarded("CTableElement::GetCellFromPosition", static_cast<Element*>(nullptr), [&] {
    TableGrid grid(*this, row);
    const TableGridCell* g = CellAt(grid, row, column);
    return g ? g->cell : nullptr;
  }, ReportException);
}

int CTableElement::IsHeaderLine(const Element* cell, BOOL rowLine) const {
  int row = 0, column = 0;
  if (!FindCellPosition(cell, row, column)) return 0;
  std::vector<Element*> line;
  // The column is the one the cell starts in. Rows without a cell of their own there add nothing,
  // so they do not stop the line from being a header.
  GetCells(line, rowLine ? kRowKind : kColumnKind, rowLine ? row : column);
  if (line.empty()) return 0;
  for (Element* c : line) {
    if (c->tagCode != tag_code::kTh) return 0;
  }
  return 1;
}

bool CTableElement::HasThCells() const {
  std::vector<Element*> rows;
  GetRows(rows);
  for (Element* row : rows) {
    if (row->FindChildOfKind(tag_code::kTh)) return true;
  }
  return false;
}

int CTableElement::HasHeaderCells() const {
  if (!firstChild) return 0;
  // A caption counts only as the very first child; otherwise a single th in any row is enough.
  return firstChild->tagCode == tag_code::kCaption || HasThCells();
}

int CTDElement::GetPosition(int& row, int& column) const {
  CTableElement* table = GetEnclosingTable(this);
  // Outside a table the answer is 0 and the outputs stay as they were.
  return table ? table->FindCellPosition(this, row, column) : 0;
}

Element* CTDElement::GetCellAt(int row, int column) const {
  CTableElement* table = GetEnclosingTable(this);
  return table ? table->GetCellFromPosition(row, column) : nullptr;
}
