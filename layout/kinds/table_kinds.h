#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "layout/kinds/small_kinds.h"

class CTDElement;

// How many elements of a document carry each "id" value: a header cell keeps an id of its own
// only while no other element has it.
class DocumentIds {
 public:
  // Counts the ids of the element's whole tree (from its root, or from the element itself).
  explicit DocumentIds(const Element* anyElement);
  bool IsUnique(const CString& id) const;
  void Add(const CString& id);
  void Remove(const CString& id);

 private:
  std::unordered_map<std::string, int> counts_;
};

// The table. Its rows are its tr children and those of its thead, tbody and tfoot children, in
// document order; a cell's column is the sum of the column spans (each at least 1) of the cells
// before it in its row. The grid queries never look into nested tables.
class CTableElement : public Element {
 public:
  LONG minimumWidth = 0;
  LONG layoutGuard = 0;
  LONG columnCount = 0;

  // Appends the rows in document order.
  void GetRows(std::vector<Element*>& list) const;
  // The most columns of a row, and the rows; the column count is also kept. Returns 1.
  int CountRowsColumns(int& columns, int& rows);
  // kind 14: the cells of row index, every cell for a negative index; kind 15: the cells that
  // start at or cover column index in every row, or for -(r * 1000 + c) the one of row r
  // only. Any other kind appends nothing.
  void GetCells(std::vector<Element*>& list, int kind, int index) const;
  // 1 and the position of a cell of the grid; 0 for any other element.
  int FindCellPosition(const Element* cell, int& row, int& column) const;
  // The cell of the row that starts at or covers the column; null outside the grid.
  Element* GetCellFromPosition(int row, int column) const;
  // 1 when every cell of the cell's row (rowLine) or column is a th; 0 for an empty line or a
  // cell outside the grid.
  int IsHeaderLine(const Element* cell, BOOL rowLine) const;
  // 1 when the first child is a caption or a cell is a th.
  int HasHeaderCells() const;
  bool HasThCells() const;
  // Header cells get ids and data cells the "headers" that name them, and the rows are
  // regrouped; without header cells the groups and "headers" go. A th keeps an id that no
  // other element of the document has. Returns 1 or the answer of GroupRows.
  int UpdateHeaders();
  int UpdateHeaders(DocumentIds& ids);
  // Leading all-th rows into a thead, trailing ones into a tfoot, the rest into one tbody; the
  // new groups take the attributes of the first old group of their kind. 1 when a tbody was
  // made.
  int GroupRows();

  void AfterStyleChanged(int kind) override;
  // Painting (table_paint.cpp): the borders below a leading caption, or a light-grey guide
  // without borders; three frames while selected or cell-selected.
  int PaintBox(CDC* dc, LONG x, LONG y, const RECT* rect) override;
  int DrawOverlay(CDC* dc, LONG x, LONG y) override;
  // 4 (resize) within 5 pixels of the left or right side, unless locked or resizing is off.
  int GetHitCursor(LONG x, LONG y) override;

  QN_ELEMENT_KIND_CONSTRUCTOR(CTableElement)
};

// tbody, thead and tfoot.
class CTBodyElement : public Element {
 public:
  int InheritStyle(Element* fromParent, int mode) override;
  // Row groups paint no box.
  int PaintBox(CDC* dc, LONG x, LONG y, const RECT* rect) override;

  QN_ELEMENT_KIND_CONSTRUCTOR(CTBodyElement)
};

class CTRElement : public Element {
 public:
  int InheritStyle(Element* fromParent, int mode) override;
  // Rows paint no box; a selected or cell-selected row is framed.
  int PaintBox(CDC* dc, LONG x, LONG y, const RECT* rect) override;
  int DrawOverlay(CDC* dc, LONG x, LONG y) override;

  QN_ELEMENT_KIND_CONSTRUCTOR(CTRElement)
};

// td and th.
class CTDElement : public Element {
 public:
  int InheritStyle(Element* fromParent, int mode) override;
  int CalcSpecifiedSize() override;
  // The base box painting with borders, a light-grey guide without.
  int PaintBox(CDC* dc, LONG x, LONG y, const RECT* rect) override;
  // The grid position in the nearest enclosing table; 0 without one.
  int GetPosition(int& row, int& column) const;
  // The cell at that position of the nearest enclosing table; null without one.
  Element* GetCellAt(int row, int column) const;

  QN_ELEMENT_KIND_CONSTRUCTOR(CTDElement)
};

// The nearest ancestor that is a table, or null.
CTableElement* GetEnclosingTable(const Element* element);
// A cell's column span: at least 1.
int ColumnSpan(const Element* cell);
