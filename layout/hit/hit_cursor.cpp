// The mouse cursor kind over an element: the enclosing table's resize cursor first.
#include "layout/kinds/table_kinds.h"
#include "layout/tree/element.h"

int Element::GetHitCursor(LONG x, LONG y) {
  if (CTableElement* table = GetEnclosingTable(this)) {
    if (int kind = table->GetHitCursor(x, y)) return kind;
  }
  return cursorKind;
}
