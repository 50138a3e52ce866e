#pragma once
#include <algorithm>
#include <vector>

#include "platform/windows_types.h"

class CDC;
class CTableElement;
class Element;

// What the table's layout steps share (table_layout.cpp, table_cells.cpp, table_recalc.cpp).
namespace flow {

// The column sums of a table: wide enough for any number of columns.
using Px = long long;

// A table's extents stop here, so that a page of extreme tables stays far from the integer
// limits wherever its coordinates are added up again.
constexpr Px kMaxTableExtent = 1 << 28;

inline LONG ToLong(Px value) {
  return static_cast<LONG>(std::clamp<Px>(value, -kMaxTableExtent, kMaxTableExtent));
}
// percentage × basis / 100.
inline Px PercentOf(int percentage, Px basis) { return percentage * basis / 100; }

// Algorithm 12 of the table layout: the rows (in grid order) and the caption stacked and the
// table sized, then its row groups placed. 0 when a caption wider than the table ran the second
// layout, whose answer goes to answer; else 1.
int StackRows(CTableElement& table, const std::vector<Element*>& rows, CDC* dc,
              BOOL positionOnly, int& answer);

}  // namespace flow
