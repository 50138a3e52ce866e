/*
 * Links a table's data cells to their header cells and rebuilds its row groups. The header update
 * first counts the ids of the whole element tree, then walks the table's grid row by row: a th
 * gets a usable id, and a td gets the ids found above it and before it in its row. Regrouping
 * comes last: it unwraps the old groups and sorts the bare rows into new ones. The id counts are
 * kept in step with each id replaced, so later cells are judged by the current state.
 */
#include <string>
#include <vector>

#include "layout/kinds/element_factory.h"
#include "layout/kinds/table_grid.h"
#include "layout/kinds/table_kinds.h"
#include "layout/tree/element_id.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"

namespace {

bool IsRowGroup(const Element* e) {
  return e->tagCode == tag_code::kThead || e->tagCode == tag_code::kTbody ||
         e->tagCode == tag_code::kTfoot;
}

// A row with cells, all of them th.
bool IsHeaderRow(const Element* e) {
  if (e->tagCode != tag_code::kTr) return false;
  bool any = false;
  for (Element* c = e->firstChild; c; c = c->nextSibling) {
    if (c->tagCode == tag_code::kTd) return false;
    any |= c->tagCode == tag_code::kTh;
  }
  return any;
}

CString HeaderId(const CTableElement& table, int row, int column) {
  char id[9];
  element_id::Format(table.GetID(), id);
  CString text;
  // Two digits are a minimum: row 3, column 12 ends in "0312", and row 100 takes three digits.
  text.Format("th%s%02d%02d", id, row, column);
  return text;
}

void AppendId(std::string& list, const CString& id) {
  if (!list.empty()) list += ' ';
  list += id.str();
}

// A new row group of the table, carrying the attributes of the author's group of that kind.
Element* NewGroup(CTableElement& table, const char* name, const AttributeMap* attributes) {
  Element* group = CreateElement(name, table.creationContext, table.root, table.owner);
  if (group && attributes) group->attributes = *attributes;
  return group;
}

// The row takes its style from the group, so the group must have inherited from the table before.
// With `first` the row goes in front, which keeps document order when rows arrive last to first.
void MoveRowInto(CTableElement& table, Element* row, Element* group, bool first) {
  table.UnlinkChild(row);
  group->InsertChild(row, 0, !first);
  row->InheritStyle(group, 1);
}

}  // namespace

DocumentIds::DocumentIds(const Element* anyElement) {
  if (!anyElement) return;
  Element* top = anyElement->root ? anyElement->root : const_cast<Element*>(anyElement);
  CString id;
  auto count = [&](Element* e) {
    if (e->GetAttribute("id", id) && !id.IsEmpty()) Add(id);
  };
  count(top);
  for (Element* e = NextInSubtree(top, top); e; e = NextInSubtree(e, top)) count(e);
}

bool DocumentIds::IsUnique(const CString& id) const {
  auto it = counts_.find(id.str());
  return it != counts_.end() && it->second == 1;
}

void DocumentIds::Add(const CString& id) { ++counts_[id.str()]; }

// An entry that reaches zero is erased; an id that was never counted is ignored.
void DocumentIds::Remove(const CString& id) {
  auto it = counts_.find(id.str());
  if (it != counts_.end() && --it->second <= 0) counts_.erase(it);
}

int CTableElement::UpdateHeaders() {
  DocumentIds ids(this);
  return UpdateHeaders(ids);
}

int CTableElement::UpdateHeaders(DocumentIds& ids) {
  std::vector<Element*> rows;
  GetRows(rows);
  // A leading caption also counts here, so a captioned table without any th still goes through the
  // grid and the regrouping below.
  if (!HasHeaderCells()) {
    for (Element* c = firstChild; c;) {
      Element* next = c->nextSibling;
      if (IsRowGroup(c)) UnwrapChild(c->GetID());
      c = next;
    }
    for (Element* row : rows) {
      for (Element* cell = row->firstChild; cell; cell = cell->nextSibling)
        cell->SetAttribute("headers", "");
    }
    StyleChanged(0);
    return 1;
  }
  // The th ids that start at or cover each column in the rows passed so far, space separated:
  // one pass over the grid, whatever its size.
  TableGrid grid(*this);
  std::vector<std::string> columnHeaders;
  CString id;
  for (int r = 0; r < grid.BuiltRows(); ++r) {
    std::string rowHeaders;
    std::vector<std::pair<int, CString>> rowIds;  // start column and id of each th of the row
    for (int i = grid.RowBegin(r); i < grid.RowEnd(r); ++i) {
      const TableGridCell& g = grid.Cells()[i];
      Element* cell = g.cell;
      if (cell->tagCode == tag_code::kTh) {
        cell->GetAttribute("id", id);
        // Of two th sharing an id, the first sees a count of 2, gives the id up and gets a
        // generated one; the second then sees 1 and keeps it.
        if (id.IsEmpty() || !ids.IsUnique(id)) {
          if (!id.IsEmpty()) ids.Remove(id);
          id = HeaderId(*this, r, g.column);
          ids.Add(id);
          cell->SetAttribute("id", id);
        }
        AppendId(rowHeaders, id);
        for (int c = g.column; c < g.column + g.columnSpan; ++c) rowIds.emplace_back(c, id);
      } else {
        // Column ids come before row ids. With th A and B in row 0 and th C in row 1, the td at
        // row 1, column 1 gets "B C".
        std::string headers;
        if (g.column < static_cast<int>(columnHeaders.size())) headers = columnHeaders[g.column];
        if (!rowHeaders.empty()) {
          if (!headers.empty()) headers += ' ';
          headers += rowHeaders;
        }
        cell->SetAttribute("headers", CString(headers));
      }
    }
    // Merged only after the row is done, so that columnHeaders holds just the rows above while
    // cells are read. A th at column 1 spanning 2 is added to columns 1 and 2.
    for (const auto& [c, thId] : rowIds) {
      if (c >= static_cast<int>(columnHeaders.size())) columnHeaders.resize(c + 1);
      AppendId(columnHeaders[c], thId);
    }
  }
  return GroupRows();
}

int CTableElement::GroupRows() {
  // The author's groups give their attributes to the new groups of their kind.
  const AttributeMap* kept[3] = {};  // thead, tbody, tfoot
  // Copied before the unwrapping below, since the old groups do not outlast it.
  AttributeMap copies[3];
  for (Element* c = firstChild; c; c = c->nextSibling) {
    if (!IsRowGroup(c)) continue;
    int kind = c->tagCode == tag_code::kThead ? 0 : c->tagCode == tag_code::kTbody ? 1 : 2;
    if (!kept[kind]) {
      copies[kind] = c->attributes;
      kept[kind] = &copies[kind];
    }
  }
  for (Element* c = firstChild; c;) {
    Element* next = c->nextSibling;
    if (IsRowGroup(c)) UnwrapChild(c->GetID());
    c = next;
  }

  Element* head = nullptr;
  for (Element* c = firstChild; c;) {
    Element* next = c->nextSibling;
    if (c->tagCode == tag_code::kTr) {
      // The first row that is not all th ends the head; children other than rows, such as a
      // caption, are passed over.
      if (!IsHeaderRow(c)) break;
      if (!head) {
        head = NewGroup(*this, "thead", kept[0]);
        if (!head) break;
        // Placed while the row is still the table's child, because the row's ID marks the spot.
        InsertChild(head, c->GetID(), FALSE);
        head->InheritStyle(this, 1);
      }
      MoveRowInto(*this, c, head, false);
    }
    c = next;
  }

  Element* foot = nullptr;
  // Walks backwards and stops at the first child that is not a header row. If every row is a
  // header row, all are in the thead already and no tfoot is made.
  for (Element* c = lastChild; c && IsHeaderRow(c);) {
    Element* previous = c->prevSibling;
    if (!foot) {
      foot = NewGroup(*this, "tfoot", kept[2]);
      if (!foot) break;
      InsertChild(foot, c->GetID(), TRUE);
      foot->InheritStyle(this, 1);
    }
    MoveRowInto(*this, c, foot, true);
    c = previous;
  }

  Element* body = nullptr;
  // Takes every row still directly under the table, so an all-th row between data rows lands in
  // the tbody too.
  for (Element* c = firstChild; c;) {
    Element* next = c->nextSibling;
    if (c->tagCode == tag_code::kTr) {
      if (!body) {
        body = NewGroup(*this, "tbody", kept[1]);
        if (!body) break;
        InsertChild(body, c->GetID(), FALSE);
        body->InheritStyle(this, 1);
      }
      MoveRowInto(*this, c, body, false);
    }
    c = next;
  }
  return body ? 1 : 0;
}
