/*
 * Inserts and removes rows and columns of a table so that its colspan and rowspan values still fit
 * afterwards. Each edit builds a TableGrid first and finds cells by grid position, because a row's
 * children say nothing of cells that reach in from rows above. The grid is not rebuilt during an
 * edit, so indexes refer to the table as it stood before. Spans that cross the edited place are
 * changed through SetSpan, and difference arrays count what they cover to decide where a new cell
 * is needed.
 */
#include "editing/commands/table_grid_edits.h"

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/text_helpers.h"
#include "layout/kinds/table_grid.h"
#include "layout/kinds/table_kinds.h"
#include "layout/tree/tag_codes.h"

namespace table_edits {

namespace {

using namespace tag_code;

bool IsRowGroup(const Element* e) {
  return e && (e->tagCode == kThead || e->tagCode == kTbody || e->tagCode == kTfoot);
}

// Destroyed once the refresh comes: a message being handled may still hold it.
void Remove(Element* e) {
  if (e && e->parent) e->parent->RemoveChild(e->GetID(), TRUE, TRUE);
}

// A row and, when that empties it, its row group.
void RemoveRowElement(Element* row) {
  // The group is read before the removal, which parts the row from it.
  Element* group = IsRowGroup(row->parent) ? row->parent : nullptr;
  Remove(row);
  if (group && !group->firstChild) Remove(group);
}

// Adds a value over the range [from, to) of a difference array (one longer than the range).
void AddOver(std::vector<int>& difference, int from, int to, int value) {
  difference[from] += value;
  difference[to] -= value;
}

// Turns the noted steps into totals. In a table of 3 rows, a single-column cell in row 0 with
// rowspan 2 is noted as {1, 0, -1, 0} and becomes {1, 1, 0, 0}: rows 0 and 1 are covered.
void Accumulate(std::vector<int>& difference) {
  for (size_t i = 1; i < difference.size(); ++i) difference[i] += difference[i - 1];
}

// Looks only at cells that start in this row; a row covered wholly from above has none and counts
// as no header row.
bool IsAllThRow(const TableGrid& grid, int row) {
  if (grid.RowBegin(row) == grid.RowEnd(row)) return false;
  for (int i = grid.RowBegin(row); i < grid.RowEnd(row); ++i) {
    if (grid.Cells()[i].cell->tagCode != kTh) return false;
  }
  return true;
}

// The first cell of the row's own cells that starts at or after the column, or null.
Element* FirstOwnCellFrom(const TableGrid& grid, int row, int column) {
  for (int i = grid.RowBegin(row); i < grid.RowEnd(row); ++i) {
    if (grid.Cells()[i].column >= column) return grid.Cells()[i].cell;
  }
  return nullptr;
}

// Id 0 with TRUE puts the cell at the row's end; a sibling's id with FALSE puts it in front of
// that sibling.
Element* InsertCell(Element* row, const CString& markup, Element* before) {
  return before ? row->InsertTagText(markup, before->GetID(), FALSE, TRUE, FALSE)
                : row->InsertTagText(markup, 0, TRUE, TRUE, FALSE);
}

}  // namespace

Element* NearestCell(Element* e) {
  while (e && !e->isCell) e = e->parent;
  return e;
}

CTableElement* NearestTable(Element* e) {
  while (e && e->tagCode != kTable) e = e->parent;
  return static_cast<CTableElement*>(e);
}

CString NewCellMarkup(CTableElement& table, NewCell kind) {
  CString border;
  CString value;
  if (table.GetStyleProperty("border", value) && !value.IsEmpty()) {
    // The value comes from the document: escaped, it cannot end the attribute.
    XmlEscapeText(value, 0);
    border = " style=\"border: " + value + "\"";
  }
  switch (kind) {
    case NewCell::kColumnTd: return "<td" + border + " align='left' valign='top'></td>";
    case NewCell::kRowTd: return "<td" + border + "></td>";
    case NewCell::kTh: return "<th" + border + "></th>";
  }
  return CString();
}

void SetSpan(Element* cell, const char* name, int span) {
  const bool columns = std::string(name) == "colspan";
  if (span > 1) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", span);
    cell->attributes.Set(name, text);
  } else {
    cell->attributes.Remove(name);
  }
  // The style stores 0, not 1, for a cell without a span, in step with the removed attribute.
  cell->ChangeStyle([&](StyleBlock& style) {
    (columns ? style.colSpan : style.rowSpan) = static_cast<std::int16_t>(span > 1 ? span : 0);
  });
}

bool PadShortRows(CTableElement& table) {
  TableGrid grid(table);
  const int rows = grid.RowCount();
  std::vector<int> width(static_cast<size_t>(rows) + 1, 0);
  // Sums the columns covered in each row, cells from above included. With 3 columns and a first
  // cell of rowspan 2, a second row with one single cell of its own reaches 2 and gets 1 new cell.
  for (const TableGridCell& g : grid.Cells()) AddOver(width, g.row, g.row + g.rowSpan, g.columnSpan);
  Accumulate(width);
  bool padded = false;
  const CString markup = NewCellMarkup(table, NewCell::kRowTd);
  for (int r = 0; r < rows; ++r) {
    for (int missing = grid.Columns() - width[r]; missing > 0; --missing) {
      InsertCell(grid.Rows()[r], markup, nullptr);
      padded = true;
    }
  }
  return padded;
}

void InsertColumn(CTableElement& table, int boundary) {
  TableGrid grid(table);
  const int rows = grid.RowCount();
  // Rows through which a cell spans across the boundary: that cell grows instead.
  std::vector<int> crossed(static_cast<size_t>(rows) + 1, 0);
  for (const TableGridCell& g : grid.Cells()) {
    // Strictly inside only: a cell at column 1 with colspan 2 is widened for boundary 2, while
    // boundaries 1 and 3 lie at its edges and leave it alone.
    if (g.column < boundary && boundary < g.column + g.columnSpan) {
      SetSpan(g.cell, "colspan", g.columnSpan + 1);
      AddOver(crossed, g.row, g.row + g.rowSpan, 1);
    }
  }
  Accumulate(crossed);
  const CString td = NewCellMarkup(table, NewCell::kColumnTd);
  const CString th = NewCellMarkup(table, NewCell::kTh);
  for (int r = 0; r < rows; ++r) {
    if (crossed[r]) continue;
    InsertCell(grid.Rows()[r], IsAllThRow(grid, r) ? th : td, FirstOwnCellFrom(grid, r, boundary));
  }
}

Element* InsertRow(CTableElement& table, Element* referenceRow, bool after) {
  TableGrid grid(table);
  int boundary = after ? grid.RowCount() : 0;
  if (referenceRow) {
    const int index = grid.RowOf(referenceRow);
    if (index < 0) return nullptr;
    boundary = index + (after ? 1 : 0);
  } else if (grid.RowCount() > 0) {
    referenceRow = grid.Rows()[after ? grid.RowCount() - 1 : 0];
  }
  const int columns = grid.Columns();
  // Columns a cell spanning across the new row's place covers (that cell grows a row), and
  // the columns made only of th cells.
  std::vector<int> crossed(static_cast<size_t>(columns) + 1, 0);
  std::vector<int> cells(static_cast<size_t>(columns) + 1, 0);
  std::vector<int> headers(static_cast<size_t>(columns) + 1, 0);
  for (const TableGridCell& g : grid.Cells()) {
    const int end = g.column + g.columnSpan;
    AddOver(cells, g.column, end, 1);
    if (g.cell->tagCode == kTh) AddOver(headers, g.column, end, 1);
    // With boundary 1, a cell in row 0 with rowspan 2 grows to 3, and its columns get no new cell.
    if (g.row < boundary && boundary < g.row + g.rowSpan) {
      SetSpan(g.cell, "rowspan", g.rowSpan + 1);
      AddOver(crossed, g.column, end, 1);
    }
  }
  Accumulate(crossed);
  Accumulate(cells);
  Accumulate(headers);
  const CString td = NewCellMarkup(table, NewCell::kRowTd);
  const CString th = NewCellMarkup(table, NewCell::kTh);
  CString markup = "<tr align='left' valign='top'>";
  for (int i = 0; i < columns; ++i) {
    if (crossed[i]) continue;
    // Both arrays count cells, not rows, so a spanning cell counts once. A column of 3 cells gets
    // a th only if all 3 are th; a column without cells gets a td.
    markup += cells[i] > 0 && headers[i] == cells[i] ? th : td;
  }
  markup += "</tr>";
  // The new row joins the reference row's group, so a row added beside a tbody row stays in that
  // tbody.
  Element* container = referenceRow && IsRowGroup(referenceRow->parent) ? referenceRow->parent
                                                                         : &table;
  if (!referenceRow) return container->InsertTagText(markup, 0, TRUE, TRUE, FALSE);
  return container->InsertTagText(markup, referenceRow->GetID(), after, TRUE, FALSE);
}

void RemoveRow(CTableElement& table, int row) {
  TableGrid grid(table);
  if (row < 0 || row >= grid.RowCount()) return;
  Element* next = row + 1 < grid.RowCount() ? grid.Rows()[row + 1] : nullptr;
  for (const TableGridCell& g : grid.Cells()) {
    if (g.row < row && row < g.row + g.rowSpan) SetSpan(g.cell, "rowspan", g.rowSpan - 1);
  }
  // A cell that reaches into the next row keeps its content there, at its column.
  for (int i = grid.RowBegin(row); next && i < grid.RowEnd(row); ++i) {
    const TableGridCell& g = grid.Cells()[i];
    if (g.rowSpan < 2) continue;
    // For a cell at column 1, with the next row's own cells at columns 0 and 2, this finds the one
    // at column 2. Cells moved in turn keep their order, since each lands in front of the same or
    // a later sibling.
    Element* before = FirstOwnCellFrom(grid, row + 1, g.column + 1);
    // The cell must leave the row before the row is removed, or it would go with it.
    g.cell->parent->UnlinkChild(g.cell);
    g.cell->parent = nullptr;
    SetSpan(g.cell, "rowspan", g.rowSpan - 1);
    if (before) next->InsertChild(g.cell, before->GetID(), FALSE);
    else next->AppendChild(g.cell);
  }
  RemoveRowElement(grid.Rows()[row]);
}

void RemoveColumn(CTableElement& table, int column) {
  TableGrid grid(table);
  const int rows = grid.RowCount();
  std::vector<int> removed(static_cast<size_t>(rows), 0);
  std::vector<char> gone(grid.Cells().size(), 0);
  for (size_t i = 0; i < grid.Cells().size(); ++i) {
    const TableGridCell& g = grid.Cells()[i];
    if (column < g.column || column >= g.column + g.columnSpan) continue;
    if (g.columnSpan >= 2) {
      SetSpan(g.cell, "colspan", g.columnSpan - 1);
    } else {
      Remove(g.cell);
      gone[i] = 1;
      ++removed[g.row];
    }
  }
  // Rows this emptied go; the cells spanning through them lose those rows.
  std::vector<int> emptiedBefore(static_cast<size_t>(rows) + 1, 0);
  for (int r = 0; r < rows; ++r) {
    const int own = grid.RowEnd(r) - grid.RowBegin(r);
    // A row that had no cells of its own beforehand is not counted as emptied and stays.
    const bool emptied = own > 0 && removed[r] == own;
    emptiedBefore[r + 1] = emptiedBefore[r] + (emptied ? 1 : 0);
    if (emptied) RemoveRowElement(grid.Rows()[r]);
  }
  if (emptiedBefore[rows] == 0) return;
  for (size_t i = 0; i < grid.Cells().size(); ++i) {
    const TableGridCell& g = grid.Cells()[i];
    if (gone[i] || g.rowSpan < 2) continue;
    // Counts the emptied rows below the cell's first one. With rowspan 3 from row 0 in a table of
    // 3 rows and row 1 emptied, emptiedBefore is {0, 0, 1, 1}, so lost is 1 and the span becomes
    // 2.
    const int lost = emptiedBefore[g.row + g.rowSpan] - emptiedBefore[g.row + 1];
    if (lost) SetSpan(g.cell, "rowspan", g.rowSpan - lost);
  }
}

}  // namespace table_edits
