#pragma once
#include "platform/cstring.h"

class CTableElement;
class Element;

// Edits of a table through its grid (layout/kinds/table_grid.h), column and row spans
// included: after each the table's rows cover the same columns, and no cell that stays loses
// its content. They change the tree only; the caller notes the change and lays out.
namespace table_edits {

// The nearest td or th, or table, ancestor-or-self; null without one.
Element* NearestCell(Element* e);
CTableElement* NearestTable(Element* e);

// The markup of a new cell: a td of a new column (aligned left and top), a td of a new row, or
// a th; each carries the table's inline border style.
enum class NewCell { kColumnTd, kRowTd, kTh };
CString NewCellMarkup(CTableElement& table, NewCell kind);

// A colspan or rowspan written as the value, or removed for 1; the style follows.
void SetSpan(Element* cell, const char* name, int span);

// Rows that cover fewer columns than the widest get empty cells at their end. 1 when any did.
bool PadShortRows(CTableElement& table);

// A new column at the grid boundary (0 before the first column, the column count after the
// last): a new cell in each row, or a cell spanning across the boundary widened by one.
void InsertColumn(CTableElement& table, int boundary);

// A new row beside the reference row (or, without one, before the first or after the last
// row): a cell for each column that no cell spanning across the new row's place covers. The
// new row, or null.
Element* InsertRow(CTableElement& table, Element* referenceRow, bool after);

// The row of the grid goes; a cell that spans further rows moves into the next one.
void RemoveRow(CTableElement& table, int row);
// The grid column goes: its cells, or one column of the cells that span it. Rows left
// without cells go too.
void RemoveColumn(CTableElement& table, int column);

}  // namespace table_edits
