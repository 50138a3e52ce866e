#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "layout/kinds/small_kinds.h"
#include "layout/kinds/table_grid.h"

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
// document order; where each cell stands is the table's grid (table_grid.h). The grid queries
// never look into nested tables.
class CTableElement : public Element {
 public:
  // The caption's width while a caption wider than the table asks for a second layout; cleared
  // at the end of every layout.
  LONG minimumWidth = 0;
  // Set while that second layout runs, so that it never starts a third.
  LONG layoutGuard = 0;
  LONG columnCount = 0;
  // Where each column starts in a row, from the last width assignment: the rows place their
  // cells by it.
  std::vector<LONG> columnLefts;
  // The last layout's grid has a cell spanning rows.
  bool hasRowSpans = false;

  // Layout (layout/flow/table_layout.cpp): the column widths from the cells' content, their
  // percentages and pixel widths, the rows and the caption stacked.
  // Every cell gets its pixel width and height (or 0) as its given and content area.
  void AssignChildAreas(CDC* dc) override;
  int CalcLayout(CDC* dc, BOOL positionOnly, BOOL pass) override;
  // A pixel width, else the columns' minimum widths with the spacing and borders, at least the
  // caption's minimum.
  void GetMinSize(SIZE& size) override;
  void ResetStyle(int emptySpecifiedBox) override;
  // Lays out again only the edited cell (and its row, when its height changed) while its
  // column's width cannot change: 1; 0 asks for the whole table to be laid out again.
  int RecalcCell(Element* cell);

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
  // The rows stacked; a group without rows gets one holding a cell with an empty text run. The
  // table places the rows in its own coordinates and lays the group out position-only: the
  // group then takes its first row's place and its rows keep theirs relative to it.
  int CalcLayout(CDC* dc, BOOL positionOnly, BOOL pass) override;
  void GetMinSize(SIZE& size) override;
  // Row groups paint no box.
  int PaintBox(CDC* dc, LONG x, LONG y, const RECT* rect) override;

  QN_ELEMENT_KIND_CONSTRUCTOR(CTBodyElement)
};

class CTRElement : public Element {
 public:
  int InheritStyle(Element* fromParent, int mode) override;
  // The cells side by side, each at its column's start once the table assigned the widths; the
  // row as high as its tallest cell that spans no further rows.
  int CalcLayout(CDC* dc, BOOL positionOnly, BOOL pass) override;
  void GetMinSize(SIZE& size) override;
  // Rows paint no box; a selected or cell-selected row is framed.
  int PaintBox(CDC* dc, LONG x, LONG y, const RECT* rect) override;
  int DrawOverlay(CDC* dc, LONG x, LONG y) override;

  QN_ELEMENT_KIND_CONSTRUCTOR(CTRElement)
};

// td and th.
class CTDElement : public Element {
 public:
  // What the last full table layout found and gave: the box the column table read, the area
  // the width assignment gave, the minimum width per spanned column and the minimum height,
  // the grid place and the rows covered.
  RECT infoBox{};
  RECT assignedArea{};
  LONG minWidth = 0;
  LONG minHeight = 0;
  int gridColumn = -1;
  int gridRowSpan = 1;

  int InheritStyle(Element* fromParent, int mode) override;
  int CalcSpecifiedSize() override;
  // The content laid out inside the paddings and borders, raised to the given size and
  // aligned.
  int CalcLayout(CDC* dc, BOOL positionOnly, BOOL pass) override;
  // The content's minimum with the paddings and borders.
  void GetMinSize(SIZE& size) override;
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
