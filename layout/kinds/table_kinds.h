#pragma once
#include "layout/kinds/small_kinds.h"

// The table parts. Their structure, layout and painting arrive with the table's own operations.
class CTableElement : public Element {
 public:
  LONG minimumWidth = 0;
  LONG layoutGuard = 0;
  LONG columnCount = 0;

  QN_ELEMENT_KIND_CONSTRUCTOR(CTableElement)
};

// tbody, thead and tfoot.
class CTBodyElement : public Element {
  QN_ELEMENT_KIND_CONSTRUCTOR(CTBodyElement)
};

class CTRElement : public Element {
  QN_ELEMENT_KIND_CONSTRUCTOR(CTRElement)
};

// td and th.
class CTDElement : public Element {
  QN_ELEMENT_KIND_CONSTRUCTOR(CTDElement)
};
