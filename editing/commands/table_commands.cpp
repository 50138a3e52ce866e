// The row, column and cell commands of the table pop-up: inserting and deleting rows and
// columns, merging and splitting cells, deleting the table. Each works on the context element
// and edits the table through its grid (table_grid_edits.h).
#include <vector>

#include "editing/commands/command_step.h"
#include "editing/commands/table_grid_edits.h"
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "layout/kinds/table_grid.h"
#include "layout/kinds/table_kinds.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"
#include "layout/tree/writer_flags.h"

namespace {

using namespace tag_code;

constexpr char kNoBreakSpace[] = "\xC2\xA0";

using table_edits::NearestCell;
using table_edits::NearestTable;

const TableGridCell* FindInGrid(const TableGrid& grid, const Element* cell) {
  for (const TableGridCell& g : grid.Cells()) {
    if (g.cell == cell) return &g;
  }
  return nullptr;
}

// Header ids and headers lists follow the cells; a table that lost its last header cell loses
// them too.
void KeepHeaders(CTableElement& table, bool hadHeaders) {
  if (hadHeaders || table.HasHeaderCells()) table.UpdateHeaders();
}

// The caret in the table goes where the table stood: to the first text run after it, else
// the last one before it.
void MoveCaretOutOf(DOCUMENT& d, Element* table) {
  // A caret whose row went already still counts as in the table.
  Element* caret = d.IsValidElement(d.cursorElement);
  if (!caret || (d.CaretInTree() && !caret->IsDescendantOf(table))) return;
  d.cursorElement = nullptr;
  Element* top = d.root;
  Element* after = nullptr;
  for (Element* e = NextInSubtreeSkippingChildren(table, top); e && !after;
       e = NextInSubtree(e, top)) {
    if (e->tagCode == kText) after = e;
  }
  Element* before = nullptr;
  for (Element* e = top; !after && e && e != table; e = NextInSubtree(e, top)) {
    if (e->tagCode == kText) before = e;
  }
  if (Element* run = after ? after : before) {
    run->caretOffset = after ? 0 : run->text.GetLength();
    d.cursorElement = run;
  }
}

}  // namespace

CXHTML::TableParts CXHTML::GetTableFromElement(Element* element) {
  TableParts parts;
  if (!element) return parts;
  if (element->tagCode == kTable) {
    parts.table = static_cast<CTableElement*>(element);
    return parts;
  }
  for (Element* a = element; a; a = a->parent) {
    if (a->isCell && !parts.cell) parts.cell = a;
    if (a->tagCode == kTr) {
      parts.row = a;
      break;
    }
    if (a->tagCode == kTable) {
      // A caption's content, or a cell outside any row.
      parts.table = static_cast<CTableElement*>(a);
      return parts;
    }
  }
  if (parts.row) parts.table = GetEnclosingTable(parts.row);
  return parts;
}

// --- columns ---

namespace {

// Step 1 of the column insertion: the table and the grid boundary the new column takes.
bool ColumnBoundary(Element* context, bool right, CTableElement*& table, int& boundary) {
  Element* cell = nullptr;
  if (context->tagCode == kTr) {
    table = GetEnclosingTable(context);
  } else if (context->tagCode == kTable) {
    table = static_cast<CTableElement*>(context);
  } else {
    cell = NearestCell(context);
    if (!cell || !cell->parent || cell->parent->tagCode != kTr) return false;
    table = GetEnclosingTable(cell->parent);
  }
  if (!table) return false;
  TableGrid grid(*table);
  boundary = right ? grid.Columns() : 0;
  if (cell) {
    const TableGridCell* g = FindInGrid(grid, cell);
    if (!g) return false;
    boundary = right ? g->column + g->columnSpan : g->column;
  }
  return true;
}

void InsertColumn(CXHTML& window, bool right) {
  Element* context = window.document.IsValidElement(window.contextElement);
  if (!context) return;
  Guarded(right ? "XHTML::OnInsertColumnRight" : "XHTML::OnInsertColumnLeft", [&] {
    CTableElement* table = nullptr;
    int boundary = 0;
    if (!ColumnBoundary(context, right, table, boundary)) return;
    CommandStep step(window);
    step.Change();
    const bool hadHeaders = table->HasHeaderCells();
    table_edits::PadShortRows(*table);
    table_edits::InsertColumn(*table, boundary);
    KeepHeaders(*table, hadHeaders);
    step.Finish();
  }, CXHTML::ReportException);
  window.SetFocusToView();
}

// Step 1 of the row insertion: the table and the reference row (none for the table itself).
bool RowReference(Element* context, CTableElement*& table, Element*& row) {
  if (context->tagCode == kTable) {
    table = static_cast<CTableElement*>(context);
    return true;
  }
  CXHTML::TableParts parts = CXHTML::GetTableFromElement(context);
  if (context->isCell && !parts.row) return false;
  row = parts.row;
  table = row ? parts.table : nullptr;
  return table != nullptr;
}

void InsertRow(CXHTML& window, bool below) {
  Element* context = window.document.IsValidElement(window.contextElement);
  if (!context) return;
  Guarded(below ? "XHTML::OnInsertRowBelow" : "XHTML::OnInsertRowAbove", [&] {
    CTableElement* table = nullptr;
    Element* row = nullptr;
    if (!RowReference(context, table, row)) return;
    CommandStep step(window);
    step.Change();
    const bool hadHeaders = table->HasHeaderCells();
    table_edits::PadShortRows(*table);
    table_edits::InsertRow(*table, row, below);
    KeepHeaders(*table, hadHeaders);
    step.Finish();
  }, CXHTML::ReportException);
  window.SetFocusToView();
}

}  // namespace

void CXHTML::OnInsertColumnLeft() { InsertColumn(*this, false); }
void CXHTML::OnInsertColumnRight() { InsertColumn(*this, true); }
void CXHTML::OnInsertRowAbove() { InsertRow(*this, false); }
void CXHTML::OnInsertRowBelow() { InsertRow(*this, true); }

// --- deleting rows and columns ---

void CXHTML::RemoveRowOrCol(Element* element, BOOL row) {
  if (!document.IsValidElement(element)) return;
  TableParts parts = GetTableFromElement(element);
  CTableElement* table = parts.table;
  if (!table || !table->parent) return;
  document.WillModify();
  table_edits::PadShortRows(*table);
  TableGrid grid(*table);
  const int lines = row ? grid.RowCount() : grid.Columns();
  int index = lines - 1;
  if (row && parts.row) {
    index = grid.RowOf(parts.row);
  } else if (!row && parts.cell) {
    const TableGridCell* g = FindInGrid(grid, parts.cell);
    if (g) index = g->column + g->columnSpan - 1;
  }
  if (index < 0) return;
  if (lines <= 1) {
    if (!table->HasThCells()) {
      MoveCaretOutOf(document, table);
      document.RemoveElement(table, TRUE);
      return;
    }
    // The last body line of a table with header cells: the header cells stay.
    std::vector<Element*> line;
    table->GetCells(line, row ? kTr : kTd, index);
    for (Element* cell : line) {
      if (cell->tagCode != kTh) document.RemoveElement(cell, TRUE);
    }
    return;
  }
  if (row) table_edits::RemoveRow(*table, index);
  else table_edits::RemoveColumn(*table, index);
}

namespace {

// Where the caret goes when its cell goes with a column (a row): the cells after it in its
// row, then those before it (the cells of its column in the rows after, then before).
std::vector<Element*> CaretPlacesBeside(DOCUMENT& d, CTableElement* table, bool rows) {
  std::vector<Element*> places;
  Element* cell = NearestCell(d.CaretInTree());
  if (!cell || !cell->parent || GetEnclosingTable(cell->parent) != table) return places;
  if (!rows) {
    for (Element* c = cell->nextSibling; c; c = c->nextSibling) places.push_back(c);
    for (Element* c = cell->prevSibling; c; c = c->prevSibling) places.push_back(c);
    return places;
  }
  TableGrid grid(*table);
  const TableGridCell* g = FindInGrid(grid, cell);
  if (!g) return places;
  for (int r = g->row + 1; r < grid.RowCount(); ++r) places.push_back(grid.Rows()[r]);
  for (int r = g->row - 1; r >= 0; --r) places.push_back(grid.Rows()[r]);
  std::vector<Element*> cells;
  for (Element* row : places) {
    Element* best = nullptr;
    int column = 0;
    for (Element* c = row->firstChild; c; c = c->nextSibling) {
      if (!c->isCell) continue;
      if (!best || column <= g->column) best = c;
      column += ColumnSpan(c);
    }
    if (best) cells.push_back(best);
  }
  return cells;
}

void PutCaretInFirstLive(DOCUMENT& d, const std::vector<Element*>& places) {
  for (Element* place : places) {
    if (!d.IsValidElement(place) || !place->IsLinked()) continue;
    bool inTree = true;
    for (Element* a = place; a != d.root && inTree; a = a->parent) inTree = a->parent && a->IsLinked();
    if (!inTree) continue;
    if (Element* run = place->GetFirstOrLastTextRun(TRUE)) {
      run->caretOffset = 0;
      d.cursorElement = run;
      return;
    }
  }
}

bool AnyMarkedCell(Element* table) {
  for (Element* e = table; e; e = NextInSubtree(e, table)) {
    if (e->isCell && e->cellSelected && e->IsLinked()) return true;
  }
  return false;
}

void RemoveLines(CXHTML& window, bool rows) {
  DOCUMENT& d = window.document;
  Element* context = d.IsValidElement(window.contextElement);
  if (!context) return;
  Guarded(rows ? "XHTML::OnRemoveRow" : "XHTML::OnRemoveColumn", [&] {
    // 1. The marked cells of the context's table, else the context element.
    std::vector<Element*> list;
    CTableElement* table = nullptr;
    if (d.cellSelectionCount > 0) {
      table = CXHTML::GetTableFromElement(context).table;
      if (!table) return;
      std::vector<Element*> cells;
      table->GetCells(cells, kTr, -1);
      for (Element* cell : cells) {
        if (cell->cellSelected) list.push_back(cell);
      }
    }
    const bool fromMarks = !list.empty();
    if (list.empty()) {
      list.push_back(context);
      table = NearestTable(context);
    }
    if (!table) return;
    CommandStep step(window);
    step.Change();
    const bool hadHeaders = table->HasHeaderCells();
    const std::vector<Element*> caretPlaces = CaretPlacesBeside(d, table, rows);
    // 2. One line each; what an earlier one took is passed over.
    for (Element* e : list) {
      if (d.IsValidElement(e) && e->IsLinked() && e->IsDescendantOf(table))
        window.RemoveRowOrCol(e, rows);
    }
    if (!d.CaretInTree()) PutCaretInFirstLive(d, caretPlaces);
    // 3. The header upkeep, and a table left without rows goes.
    if (d.IsValidElement(table) && table->IsLinked()) {
      KeepHeaders(*table, hadHeaders);
      if (TableGrid(*table).RowCount() == 0) {
        MoveCaretOutOf(d, table);
        d.RemoveElement(table, TRUE);
      }
    }
    // Marked cells that all went leave no selection behind.
    if (fromMarks && !AnyMarkedCell(d.IsValidElement(table) && table->IsLinked() ? table : nullptr)) {
      d.ClearSelection();
      d.caretVisible = d.caretOn = TRUE;
    }
    d.hoverElement = nullptr;
    step.Finish();
  }, CXHTML::ReportException);
  window.SetFocusToView();
}

// A text run that holds nothing but one no-break space: the placeholder of an empty cell.
bool IsPlaceholderRun(const Element* e) {
  return e->tagCode == kText && e->text.Equals(kNoBreakSpace);
}

}  // namespace

void CXHTML::OnRemoveRow() { RemoveLines(*this, true); }
void CXHTML::OnRemoveColumn() { RemoveLines(*this, false); }

// --- merging and splitting ---

void CXHTML::OnMergeCell() {
  Element* context = document.IsValidElement(contextElement);
  Element* target = NearestCell(context);
  if (!target || !target->parent) return;
  Guarded("XHTML::OnMergeCell", [&] {
    Element* row = target->parent;
    CTableElement* table = GetEnclosingTable(row);
    const bool anyMarked = document.cellSelectionCount > 0;
    auto takesPart = [&](const Element* cell) {
      return anyMarked ? cell->cellSelected : cell->HasAreaElements() != FALSE;
    };
    std::vector<Element*> cells;
    for (Element* c = row->firstChild; c; c = c->nextSibling) {
      if (c->isCell && takesPart(c)) cells.push_back(c);
    }
    if (cells.size() < 2) return;
    Element* first = cells.front();
    document.hoverElement = first;
    // Only cells that span the same rows join, so that the rows below keep their columns.
    const int rows = RowSpan(first);
    CommandStep step(*this);
    int span = ColumnSpan(first);
    for (size_t i = 1; i < cells.size(); ++i) {
      Element* cell = cells[i];
      if (RowSpan(cell) != rows) continue;
      step.Change();
      span += ColumnSpan(cell);
      while (Element* child = cell->firstChild) {
        cell->UnlinkChild(child);
        child->parent = nullptr;
        if (IsPlaceholderRun(child)) {
          if (document.cursorElement == child) document.cursorElement = nullptr;
          delete child;
        } else {
          first->AppendChild(child);
        }
      }
      document.RemoveElement(cell, TRUE);
    }
    if (!step.Changed()) return;
    table_edits::SetSpan(first, "colspan", span);
    // The caret stays in the merged cell when its run went.
    if (!document.CaretInTree()) {
      if (Element* run = first->GetFirstOrLastTextRun(TRUE)) {
        run->caretOffset = 0;
        document.cursorElement = run;
      }
    }
    first->StyleChanged(1);
    if (table) KeepHeaders(*table, false);
    step.Finish();
  }, ReportException);
  SetFocusToView();
}

void CXHTML::OnSplitCell() {
  Element* cell = NearestCell(document.IsValidElement(contextElement));
  if (!cell || !cell->parent) return;
  Guarded("XHTML::OnSplitCell", [&] {
    const int span = ColumnSpan(cell);
    if (span <= 1) return;
    CommandStep step(*this);
    step.Change();
    table_edits::SetSpan(cell, "colspan", 1);
    // The copies take the cell's other attributes, but never its id: ids stay unique.
    CString id;
    const bool hadId = cell->GetAttribute("id", id) != FALSE;
    if (hadId) cell->attributes.Remove("id");
    StrBuf tags;
    cell->WriteMarkup(tags, 0, writer_flags::kTagsOnly | writer_flags::kCompact);
    if (hadId) cell->attributes.Set("id", id);
    const CString markup(tags.GetBuffer());
    for (int i = 1; i < span; ++i) cell->parent->InsertTagText(markup, cell->GetID(), TRUE, TRUE, FALSE);
    if (CTableElement* table = NearestTable(cell)) KeepHeaders(*table, false);
    step.Finish();
  }, ReportException);
}

// --- the table ---

void CXHTML::OnRemovetable() {
  CTableElement* table = NearestTable(document.IsValidElement(contextElement));
  if (!table || !table->parent) return;
  Guarded("XHTML::OnRemovetable", [&] {
    CommandStep step(*this);
    step.Change();
    MoveCaretOutOf(document, table);
    document.RemoveElement(table, TRUE);
    document.ResetCursorAfterRemoval();
    step.Finish();
  }, ReportException);
}
