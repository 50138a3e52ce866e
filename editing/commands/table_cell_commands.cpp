// The cell commands of the table pop-up that mark, align and turn cells into headers: the
// select commands, cell alignment and its state, and the header row and column toggles.
#include <vector>

#include "editing/commands/command_step.h"
#include "editing/commands/table_grid_edits.h"
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "layout/kinds/element_factory.h"
#include "layout/kinds/table_kinds.h"
#include "layout/tree/tag_codes.h"

namespace {

using namespace tag_code;

// Starts with the element itself, so a table passed in is its own result. Null goes in and out
// unchanged.
Element* NearestOf(Element* e, LONG code) {
  while (e && e->tagCode != code) e = e->parent;
  return e;
}

using table_edits::NearestCell;

std::vector<Element*> MarkedCells(CTableElement* table);

// --- selecting ---

enum class Unit { kTable, kRow, kColumn };

// Shared body of the three select commands: finds the unit around the context element, marks its
// cells and switches the document to cell selection.
void SelectCells(CXHTML& window, Unit unit) {
  DOCUMENT& d = window.document;
  Element* context = d.IsValidElement(window.contextElement);
  if (!context) return;
  Guarded("XHTML::OnSelectcells", [&] {
    // 1. The unit.
    CTableElement* table = nullptr;
    Element* row = nullptr;
    Element* cell = nullptr;
    if (unit == Unit::kTable) {
      table = static_cast<CTableElement*>(NearestOf(context, kTable));
    } else if (unit == Unit::kRow) {
      row = NearestOf(context, kTr);
      table = row ? GetEnclosingTable(row) : nullptr;
    } else {
      cell = NearestCell(context);
      table = cell && cell->parent ? GetEnclosingTable(cell->parent) : nullptr;
    }
    if (!table) return;
    // 2. Marks of another table go first.
    if (d.cellSelectionMode && d.cellSelectionTable != table) {
      // Marks may lie in one table at a time. Within the same table they are kept, so selecting a
      // second row adds to the first.
      d.root->ClearSelection(TRUE);
      d.cellSelectionCount = d.cellSelectionMode = 0;
    }
    d.cellSelectionTable = table;
    d.cellSelectionMode = 1;
    // 3. The cells.
    std::vector<Element*> cells;
    if (unit == Unit::kTable) {
      table->SetSelected(TRUE);
      table->GetCells(cells, kTr, -1);
    } else if (unit == Unit::kRow) {
      std::vector<Element*> rows;
      table->GetRows(rows);
      // GetCells wants the position of the row and not the element, so the row is looked up among
      // the table's rows.
      for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] == row) table->GetCells(cells, kTr, static_cast<int>(i));
      }
    } else {
      int r = 0, c = 0;
      if (!table->FindCellPosition(cell, r, c)) return;
      // A spanning cell stands for the last column it covers: at column 1 with a span of 2, the
      // cells of column 1 + 2 - 1 = 2 are taken.
      table->GetCells(cells, kTd, c + ColumnSpan(cell) - 1);
    }
    for (Element* c : cells) {
      c->cellSelected = TRUE;
      c->SetSelected(TRUE);
    }
    // Counted from the marks and not from the list above, because earlier marks in this table
    // still stand. Two rows of three cells give 6, and a cell marked twice counts once.
    d.cellSelectionCount = static_cast<int>(MarkedCells(table).size());
    window.cellSelectionCount = d.cellSelectionCount;
    // 4. A selection, no change of the content.
    d.selectionActive = TRUE;
    d.caretVisible = FALSE;
    d.UpdateListButtons();
    d.Reformat(2, nullptr);
    d.Refresh();
    window.UpdateSelectionButtons();
  }, CXHTML::ReportException);
}

// --- alignment ---

int AlignBits(const Element* cell) {
  // Packs both directions into one number: 1, 2, 4 for top, middle, bottom and 16, 32, 64 for
  // left, center, right. A cell with align "center" and valign "top" gives 33; an absent or other
  // value adds nothing.
  CString align, valign;
  int bits = 0;
  if (cell->GetAttribute("align", align)) {
    if (align.CompareNoCase("left") == 0) bits |= 16;
    else if (align.CompareNoCase("center") == 0) bits |= 32;
    else if (align.CompareNoCase("right") == 0) bits |= 64;
  }
  if (cell->GetAttribute("valign", valign)) {
    if (valign.CompareNoCase("top") == 0) bits |= 1;
    else if (valign.CompareNoCase("middle") == 0) bits |= 2;
    else if (valign.CompareNoCase("bottom") == 0) bits |= 4;
  }
  return bits;
}

// The reverse of AlignBits for a single bit. The value 64 has no case of its own and is covered by
// the default.
const char* AlignValue(int value) {
  switch (value) {
    case 1: return "top";
    case 2: return "middle";
    case 4: return "bottom";
    case 16: return "left";
    case 32: return "center";
    default: return "right";
  }
}

// The marked cells of the table.
std::vector<Element*> MarkedCells(CTableElement* table) {
  std::vector<Element*> cells, marked;
  if (!table) return marked;
  table->GetCells(cells, kTr, -1);
  for (Element* c : cells) {
    if (c->cellSelected) marked.push_back(c);
  }
  return marked;
}

// Step 2 of the alignment: the marked cells when the cell carries a mark, else the cell; without
// a cell, the marked cells of the table met on the way.
std::vector<Element*> CellsConcerned(const DOCUMENT& d, Element* from) {
  Element* table = nullptr;
  Element* cell = nullptr;
  // The walk ends at the first cell, so a table nested in a cell does not reach the outer one when
  // it starts inside an inner cell.
  for (Element* a = from; a && !cell; a = a->parent) {
    if (a->isCell) cell = a;
    else if (a->tagCode == kTable && !table) table = a;
  }
  const bool marks = d.cellSelectionCount > 0;
  if (cell) {
    // A cell without a mark is treated alone, even while other cells are marked.
    if (marks && cell->cellSelected) return MarkedCells(GetEnclosingTable(cell));
    return {cell};
  }
  if (!marks) return {};
  return MarkedCells(static_cast<CTableElement*>(table));
}

// --- headers ---

// The cell as a td or th: a new element of that kind takes its attributes and content.
Element* Retag(DOCUMENT& d, Element* cell, bool header) {
  // Returns the element now in the row: the new one, or the old cell if creating or inserting
  // failed. After a success the old pointer must not be used again.
  Element* made = CreateElement(header ? "th" : "td", cell->creationContext, cell->root, cell->owner);
  if (!made) return cell;
  made->attributes = cell->attributes;
  // A th drops its "headers" list and a td its "id", as these belong to the other role;
  // ToggleHeaders calls UpdateHeaders after the last cell.
  made->attributes.Remove(header ? "headers" : "id");
  Element* row = cell->parent;
  if (!row->InsertChild(made, cell->GetID(), FALSE)) {
    delete made;
    return cell;
  }
  while (Element* child = cell->firstChild) child->MoveCurrentElementTo(made, 0, TRUE);
  // The mark is a field and not an attribute, so the copy above does not carry it; without this
  // the cell would fall out of the marked cells.
  made->cellSelected = cell->cellSelected;
  d.RemoveElement(cell, TRUE);
  made->ApplyAttributeHints();
  return made;
}

// Turns the row or column of the context cell into headers, or back into plain cells if it is a
// header line already.
void ToggleHeaders(CXHTML& window, bool rowLine) {
  DOCUMENT& d = window.document;
  Element* cell = NearestCell(d.IsValidElement(window.contextElement));
  if (!cell || !cell->parent) return;
  Guarded(rowLine ? "XHTML::OnSetrowheaders" : "XHTML::OnSetcolheaders", [&] {
    CTableElement* table = GetEnclosingTable(cell->parent);
    int r = 0, c = 0;
    if (!table || !table->FindCellPosition(cell, r, c)) return;
    std::vector<Element*> line;
    table->GetCells(line, rowLine ? kTr : kTd, rowLine ? r : c);
    if (line.empty()) return;
    const bool isHeader = table->IsHeaderLine(cell, rowLine) != 0;
    CommandStep step(window);
    step.Change();
    // Which cells of the line lie in a header line of the other direction, before any changes.
    std::vector<bool> keep(line.size(), false);
    // Asked for the entire line before the first Retag, since changed tags would alter the
    // answers. If the first row and the first column are both headers, turning the row off keeps
    // the corner cell a th for the column.
    for (size_t i = 0; isHeader && i < line.size(); ++i)
      keep[i] = table->IsHeaderLine(line[i], !rowLine) != 0;
    for (size_t i = 0; i < line.size(); ++i) {
      // Cells that already have the wanted tag are left alone, so their elements are not replaced
      // without need.
      if (keep[i] || (line[i]->tagCode == kTh) == !isHeader) continue;
      Retag(d, line[i], !isHeader);
    }
    table->UpdateHeaders();
    table->StyleChanged(1);
    step.Finish();
  }, CXHTML::ReportException);
}

}  // namespace

void CXHTML::OnSelecttable() { SelectCells(*this, Unit::kTable); }
void CXHTML::OnSelectrow() { SelectCells(*this, Unit::kRow); }
void CXHTML::OnSelectcol() { SelectCells(*this, Unit::kColumn); }

// Works as a toggle over the cells concerned. If each has the value, the attribute is removed;
// otherwise it is set on all of them. With 32 and one centered and one left cell, both end up
// centered.
void CXHTML::DoAlignTable(int value) {
  Element* context = document.IsValidElement(contextElement);
  if (!context) return;
  Guarded("XHTML::DoAlignTable", [&] {
    const std::vector<Element*> cells = CellsConcerned(document, context);
    if (cells.empty()) return;
    bool present = true;
    for (Element* cell : cells) present = present && (AlignBits(cell) & value);
    // The vertical values are 1, 2 and 4 and the horizontal ones start at 16, so the number itself
    // tells the attribute.
    const char* name = value < 16 ? "valign" : "align";
    CommandStep step(*this);
    step.Change();
    for (Element* cell : cells) {
      if (present) cell->attributes.Remove(name);
      else cell->attributes.Set(name, AlignValue(value));
      cell->StyleChanged(1);
    }
    step.Finish();
  }, ReportException);
  SetFocusToView();
}

// Gives the alignment bits the cells concerned have in common: 33 (center, top) and 34 (center,
// middle) leave 32.
int CXHTML::GetTDAlignState(Element* cell) {
  if (!document.IsValidElement(cell)) return 0;
  return Guarded("XHTML::GetTDAlignState", 0, [&] {
    int state = 255;
    const std::vector<Element*> cells = CellsConcerned(document, cell);
    // Without this the starting value 255 would be returned and report each alignment as set.
    if (cells.empty()) return 0;
    for (Element* c : cells) state &= AlignBits(c);
    return state;
  }, ReportException);
}

void CXHTML::OnSetcolheaders() { ToggleHeaders(*this, false); }
void CXHTML::OnSetrowheaders() { ToggleHeaders(*this, true); }
