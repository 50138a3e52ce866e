#pragma once
#include "layout/kinds/small_kinds.h"

// img: an object-like element written as an empty element. Loading and drawing its picture
// arrive with the image element's own operations.
class CImgElement : public Element {
 public:
  LONG placeholderFontHeight = 30;

  QN_ELEMENT_KIND_CONSTRUCTOR(CImgElement)
};
