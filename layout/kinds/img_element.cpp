#include "layout/kinds/img_element.h"

CImgElement::CImgElement(void* context) : Element(context) {
  cursorKind = 0;
  splitWhenEmpty = FALSE;
  selectionUnit = TRUE;
  selfClosing = TRUE;
}
