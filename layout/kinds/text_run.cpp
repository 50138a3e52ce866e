#include "layout/kinds/text_run.h"

Text::Text(void* context) : Element(context) {
  breakable = TRUE;
  selectionUnit = TRUE;
  splitWhenEmpty = FALSE;
}

BOOL Text::CanHoldCaret() { return TRUE; }
