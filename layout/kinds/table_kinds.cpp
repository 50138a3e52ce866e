#include "layout/kinds/table_kinds.h"

namespace {

constexpr int kTableBorderColor = 0x3C3C3C;

// Four solid sides one pixel wide; the border group itself stays not set.
void SetThinBorders(StyleBlock& style) {
  for (BorderSide& side : style.borders) {
    side.style = kBorderSolid;
    side.width = 1;
    side.color = kTableBorderColor;
  }
}

}  // namespace

CTableElement::CTableElement(void* context) : Element(context) {
  cursorKind = 0;
  splitWhenEmpty = FALSE;
  ownLine = TRUE;
  SetThinBorders(style);
  for (StyleValue& padding : style.paddings) {
    padding.value = 1;
    padding.set = 1;
  }
  style.cellSpacing = 2;
  style.clear.value = kClearBoth;
  style.clear.set = 1;
}

CTBodyElement::CTBodyElement(void* context) : Element(context) {
  isTablePart = TRUE;
  cursorKind = 0;
  splitWhenEmpty = FALSE;
}

CTRElement::CTRElement(void* context) : Element(context) {
  cursorKind = 0;
  splitWhenEmpty = FALSE;
}

CTDElement::CTDElement(void* context) : Element(context) {
  cursorKind = 0;
  SetThinBorders(style);
  style.verticalAlignSet = 1;
  style.alignment = 2;
}
