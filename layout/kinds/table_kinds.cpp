#include "layout/kinds/table_kinds.h"

#include <vector>

#include "foundation/internal_error.h"
#include "layout/style/style_cascade.h"
#include "layout/style/style_deferral.h"
#include "layout/tree/tag_codes.h"

namespace {

constexpr int kTableBorderColor = 0x3C3C3C;
constexpr int kGuideColor = 0xC8C8C8;

// Four solid sides one pixel wide; the border group itself stays not set.
void SetThinBorders(StyleBlock& style) {
  for (BorderSide& side : style.borders) {
    side.style = kBorderSolid;
    side.width = 1;
    side.color = kTableBorderColor;
  }
}

// What a table without attributes or rules has: thin borders, a cell padding of 1 and a cell
// spacing of 2.
void SetTableDefaults(StyleBlock& style) {
  SetThinBorders(style);
  for (StyleValue& padding : style.paddings) {
    padding.value = 1;
    padding.set = 1;
  }
  style.cellSpacing = 2;
}

// A value taken over from the row, the group or the table carries the taken-over mark and no
// origin of its own; a declaration of the element itself writes its origin over it.
bool Declares(const StyleValue& v) { return v.set && !(v.inherited && v.origin == 0); }
bool DeclaresBorder(const StyleBlock& s) { return s.borderSet && !s.borderInherited; }

void TakeOver(StyleValue& target, const StyleValue& from) {
  target = from;
  target.inherited = 1;
  target.origin = 0;
}

void TakeBorderGroup(StyleBlock& s, const StyleBlock& from) {
  for (int i = 0; i < 4; ++i) s.borders[i] = from.borders[i];
  s.borderSet = from.borderSet;
  s.borderInherited = 1;
  s.borderOrigin = 0;
}

// The horizontal and vertical halves of the alignment word. A row takes a half the parent only
// took over itself; a row group only one the parent declares.
void TakeAlignment(StyleBlock& s, const StyleBlock& p, bool alsoTakenOver) {
  auto given = [&](int set, int inherited) {
    return alsoTakenOver ? (set || inherited) : (set && !inherited);
  };
  if (given(p.textAlignSet, p.textAlignInherited) && !(s.textAlignSet && !s.textAlignInherited)) {
    s.alignment = (s.alignment & ~kAlignHorizontal) | (p.alignment & kAlignHorizontal);
    s.textAlignInherited = 1;
  }
  if (given(p.verticalAlignSet, p.verticalAlignInherited) &&
      !(s.verticalAlignSet && !s.verticalAlignInherited)) {
    s.alignment = (s.alignment & ~kAlignVertical) | (p.alignment & kAlignVertical);
    s.verticalAlignInherited = 1;
  }
}

// What a row group or a row takes from its parent with mode bit 1.
int InheritTablePart(Element& part, Element* parent, int mode, bool row) {
  int result = cascade::InheritStyle(part, parent, mode);
  if (!parent || !(mode & 1) || StyleDeferral::IsActive()) return result;
  part.ChangeStyle([&](StyleBlock& s) {
    const StyleBlock& p = parent->Style();
    TakeBorderGroup(s, p);
    s.cellSpacing = p.cellSpacing;
    for (int i = 0; i < 4; ++i) TakeOver(s.paddings[i], p.paddings[i]);
    TakeAlignment(s, p, row);
  });
  return result;
}


// The table's paddings, spacing and borders, for a row or cell that does not declare its own.
void HandOverTo(const StyleBlock& t, const Element& part, StyleBlock& s) {
  if (!Declares(s.paddings[kSideTop])) TakeOver(s.paddings[kSideTop], t.paddings[kSideTop]);
  const StyleValue& top = s.paddings[kSideTop];
  if (!top.set || (top.inherited && top.origin == 0)) {
    for (int side : {kSideBottom, kSideLeft, kSideRight})
      TakeOver(s.paddings[side], t.paddings[side]);
  }
  s.cellSpacing = t.cellSpacing;
  if (!IsTableCell(&part) || s.borderSet) return;
  s.borderSet = t.borderSet;
  for (int i = 0; i < 4; ++i) {
    BorderSide& side = s.borders[i];
    const BorderSide& from = t.borders[i];
    if (!side.styleOrWidthSet) {
      side.width = from.width;
      side.styleOrWidthSet = 1;
    }
    if (!side.colorSet) {
      side.color = from.color;
      if (!from.colorSet && !from.styleOrWidthSet) {
        side.color = kGuideColor;
        side.colorSet = 1;
      }
    }
  }
}

void HandOver(const StyleBlock& t, Element& part) {
  part.ChangeStyle([&](StyleBlock& s) { HandOverTo(t, part, s); });
}

}  // namespace

CTableElement::CTableElement(void* context) : Element(context) {
  cursorKind = 0;
  splitWhenEmpty = FALSE;
  ownLine = TRUE;
  StyleBlock& s = MutableStyle();
  SetTableDefaults(s);
  s.clear.value = kClearBoth;
  s.clear.set = 1;
}

void CTableElement::ResetStyle(int emptySpecifiedBox) {
  Element::ResetStyle(emptySpecifiedBox);
  // A restyle starts from the table's own defaults, as a new table does; the reset keeps clear.
  SetTableDefaults(MutableStyle());
}

void CTableElement::AfterStyleChanged(int) {
  if (StyleDeferral::IsActive()) return;
  Guarded("CTableElement::StyleChanged", [&] {
    std::vector<Element*> rows;
    GetRows(rows);
    for (Element* row : rows) {
      HandOver(Style(), *row);
      for (Element* cell = row->firstChild; cell; cell = cell->nextSibling) {
        if (IsTableCell(cell)) HandOver(Style(), *cell);
      }
    }
  }, ReportException);
}

CTBodyElement::CTBodyElement(void* context) : Element(context) {
  isTablePart = TRUE;
  cursorKind = 0;
  splitWhenEmpty = FALSE;
}

int CTBodyElement::InheritStyle(Element* fromParent, int mode) {
  return InheritTablePart(*this, fromParent, mode, false);
}

CTRElement::CTRElement(void* context) : Element(context) {
  cursorKind = 0;
  splitWhenEmpty = FALSE;
}

int CTRElement::InheritStyle(Element* fromParent, int mode) {
  return InheritTablePart(*this, fromParent, mode, true);
}

CTDElement::CTDElement(void* context) : Element(context) {
  cursorKind = 0;
  StyleBlock& s = MutableStyle();
  SetThinBorders(s);
  s.verticalAlignSet = 1;
  s.alignment = 2;
}

int CTDElement::InheritStyle(Element* fromParent, int mode) {
  int result = cascade::InheritStyle(*this, fromParent, mode);
  if (!fromParent || !(mode & 1) || StyleDeferral::IsActive()) return result;
  const StyleBlock& row = fromParent->Style();
  ChangeStyle([&](StyleBlock& s) {
    if (!DeclaresBorder(s)) {
      TakeBorderGroup(s, row);
      for (BorderSide& side : s.borders) side.width = 1;
    }
    s.cellSpacing = row.cellSpacing;
    for (int i = 0; i < 4; ++i) {
      if (!Declares(s.paddings[i])) TakeOver(s.paddings[i], row.paddings[i]);
    }
    TakeAlignment(s, row, true);
  });
  if (row.heightSet && row.heightUnit == kUnitPixels)
    specifiedBox.bottom = specifiedBox.top + row.height;
  return result;
}

int CTDElement::CalcSpecifiedSize() {
  Element::CalcSpecifiedSize();
  // A cell without a height of its own keeps its row's.
  const StyleBlock& s = Style();
  if (!(s.heightSet && s.heightUnit == kUnitPixels) && parent && parent->Style().heightSet &&
      parent->Style().heightUnit == kUnitPixels)
    specifiedBox.bottom = specifiedBox.top + parent->Style().height;
  return 1;
}
