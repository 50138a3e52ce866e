#pragma once
#include "layout/kinds/small_kinds.h"

// Lists: ul and ol number their items at every layout; an item draws its marker (a shape, a
// number, a roman numeral or letters) in the room its list's left margin and padding leave
// beside it; a definition list moves what is neither dd nor dt to the right. After a split the
// new item starts with an empty text run, so that the caret has a place.

// The list-style-type codes, in the order the property names them.
enum ListMarkerKind {
  kMarkerDisc = 0,
  kMarkerCircle = 1,
  kMarkerSquare = 2,
  kMarkerDecimal = 3,
  kMarkerDecimalLeadingZero = 4,
  kMarkerLowerRoman = 5,
  kMarkerUpperRoman = 6,
  kMarkerLowerGreek = 7,
  kMarkerLowerLatin = 8,
  kMarkerUpperLatin = 9,
  kMarkerArmenian = 10,
  kMarkerGeorgian = 11,
  kMarkerLowerAlpha = 12,
  kMarkerUpperAlpha = 13,
  kMarkerNone = 14
};

// ul and ol.
class CULElement : public Element {
 public:
  // The base layout, then the li children numbered 1, 2, 3... (other children do not count).
  int CalcLayout(CDC* dc, BOOL positionOnly, BOOL pass) override;
  // The base split; the new list's first item starts with a text run. The new piece.
  Element* BreakElement(DWORD childId, BOOL force) override;

  QN_ELEMENT_KIND_CONSTRUCTOR(CULElement)
};

class CLIElement : public Element {
 public:
  LONG itemNumber = 0;  // 0 until the list is laid out

  // Counts the preceding li siblings.
  int GetIndex() override;
  // An item of one child, or of an empty text run and one more, is not split; the new item
  // starts with a text run. The new piece, or null.
  Element* BreakElement(DWORD childId, BOOL force) override;
  // The marker, left of the item (right of it in a right-to-left item), on the first line's
  // base line (list_marker.cpp).
  int SelPaint(CDC* dc, LONG x, LONG y) override;

  QN_ELEMENT_KIND_CONSTRUCTOR(CLIElement)
};

class CDLElement : public Element {
 public:
  // The base layout; the children that are neither dd nor dt move 40 pixels right and the box
  // grows by 40 (by 10 without such a child).
  int CalcLayout(CDC* dc, BOOL positionOnly, BOOL pass) override;
  // The base split; the new list's first dd starts with a text run. The new piece.
  Element* BreakElement(DWORD childId, BOOL force) override;

  QN_ELEMENT_KIND_CONSTRUCTOR(CDLElement)
};

// The marker an item draws: its own list-style-type, else its list's, else decimal in an ol
// and disc elsewhere.
int ListMarkerKindOf(const Element& item);
// The text of a text marker, "." after the number ("IV.", "04.", "AA."); "." alone for the
// kinds without numbers; empty for the shapes and none.
CString ListMarkerText(int kind, LONG number);
// A shape marker's side: a third of the font height, made odd.
LONG ListMarkerSize(LONG fontHeight);
