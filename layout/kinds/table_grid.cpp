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

bool IsCell(const Element* e) {
  return e->tagCode == tag_code::kTd || e->tagCode == tag_code::kTh;
}

bool Covers(int start, int span, int column) { return start <= column && column < start + span; }

// Calls visit(cell, start column, span) for each cell of the row in order; visit answers true to
// end the walk.
template <typename Visit>
void ForEachCell(const Element* row, Visit&& visit) {
  int column = 0;
  for (Element* c = row->firstChild; c; c = c->nextSibling) {
    if (!IsCell(c)) continue;
    int span = ColumnSpan(c);
    if (visit(c, column, span)) return;
    column += span;
  }
}

}  // namespace

int ColumnSpan(const Element* cell) { return cell->Style().colSpan < 2 ? 1 : cell->Style().colSpan; }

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
  std::vector<Element*> list;
  GetRows(list);
  columns = 0;
  for (Element* row : list) {
    int width = 0;
    ForEachCell(row, [&](Element*, int, int span) {
      width += span;
      return false;
    });
    columns = std::max(columns, width);
  }
  rows = static_cast<int>(list.size());
  columnCount = columns;
  return 1;
}

void CTableElement::GetCells(std::vector<Element*>& list, int kind, int index) const {
  std::vector<Element*> rows;
  GetRows(rows);
  if (kind == kRowKind) {
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      if (index >= 0 && r != index) continue;
      ForEachCell(rows[r], [&](Element* cell, int, int) {
        list.push_back(cell);
        return false;
      });
    }
  } else if (kind == kColumnKind) {
    int onlyRow = -1, column = index;
    if (index < 0) {
      onlyRow = -index / 1000;
      column = -index % 1000;
    }
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      if (onlyRow >= 0 && r != onlyRow) continue;
      ForEachCell(rows[r], [&](Element* cell, int start, int span) {
        if (!Covers(start, span, column)) return start > column;
        list.push_back(cell);
        return true;
      });
    }
  }
}

int CTableElement::FindCellPosition(const Element* cell, int& row, int& column) const {
  if (!cell) return 0;
  return Guarded("CTableElement::FindCellPosition", 0, [&] {
    std::vector<Element*> rows;
    GetRows(rows);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      if (cell->parent != rows[r]) continue;
      int found = 0;
      ForEachCell(rows[r], [&](Element* c, int start, int) {
        if (c != cell) return false;
        row = r;
        column = start;
        found = 1;
        return true;
      });
      return found;
    }
    return 0;
  }, ReportException);
}

Element* CTableElement::GetCellFromPosition(int row, int column) const {
  if (row < 0 || column < 0) return nullptr;
  return Guarded("CTableElement::GetCellFromPosition", static_cast<Element*>(nullptr), [&] {
    std::vector<Element*> rows;
    GetRows(rows);
    Element* answer = nullptr;
    if (row >= static_cast<int>(rows.size())) return answer;
    ForEachCell(rows[row], [&](Element* cell, int start, int span) {
      if (!Covers(start, span, column)) return start > column;
      answer = cell;
      return true;
    });
    return answer;
  }, ReportException);
}

int CTableElement::IsHeaderLine(const Element* cell, BOOL rowLine) const {
  int row = 0, column = 0;
  if (!FindCellPosition(cell, row, column)) return 0;
  std::vector<Element*> line;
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
  return firstChild->tagCode == tag_code::kCaption || HasThCells();
}

int CTDElement::GetPosition(int& row, int& column) const {
  CTableElement* table = GetEnclosingTable(this);
  return table ? table->FindCellPosition(this, row, column) : 0;
}

Element* CTDElement::GetCellAt(int row, int column) const {
  CTableElement* table = GetEnclosingTable(this);
  return table ? table->GetCellFromPosition(row, column) : nullptr;
}
