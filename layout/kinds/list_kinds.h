#pragma once
#include "layout/kinds/small_kinds.h"

// ul and ol.
class CULElement : public Element {
  QN_ELEMENT_KIND_CONSTRUCTOR(CULElement)
};

class CLIElement : public Element {
 public:
  LONG itemNumber = 0;  // 0 until the list is laid out
  LONG markerBitmapWidth = -1;
  // Counts the preceding li siblings.
  int GetIndex() override;

  QN_ELEMENT_KIND_CONSTRUCTOR(CLIElement)
};

class CDLElement : public Element {
  QN_ELEMENT_KIND_CONSTRUCTOR(CDLElement)
};
