#include "layout/kinds/list_kinds.h"

CULElement::CULElement(void* context) : Element(context) {
  ownLine = TRUE;
  splitWhenEmpty = FALSE;
  cursorKind = 0;
}

CLIElement::CLIElement(void* context) : Element(context) {
  endsLine = TRUE;
  cursorKind = 0;
}

int CLIElement::GetIndex() { return CountSiblingsBefore().listItems; }

CDLElement::CDLElement(void* context) : Element(context) {
  ownLine = TRUE;
  splitWhenEmpty = FALSE;
  cursorKind = 0;
}
