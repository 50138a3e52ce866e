// The base behaviour of the caret and selection operations that the text run answers for
// itself. The hit tests, caret moves and selection marks of the other kinds arrive with their
// own operations; until then an element takes no caret and holds no selected characters.
#include "layout/tree/element.h"

LONG Element::GetCaretHeight() { return box.bottom - box.top; }

BOOL Element::GetCaretPos(POINT& point, int) {
  point = POINT{caretOffset ? box.right : 0, box.bottom};
  ToDocumentPoint(point);
  return TRUE;
}

BOOL Element::CaretFromPoint(LONG, LONG, POINT&, LONG&, LONG&) { return FALSE; }

BOOL Element::HitTestSelection(LONG, LONG) { return FALSE; }

BOOL Element::OnClick(LONG x, LONG y, POINT&, LONG&, BOOL&) {
  POINT p{x, y};
  FromDocumentPoint(p);
  return FALSE;
}

int Element::MarkSelection(DWORD, LONG, LONG, DWORD, LONG, LONG, BOOL&, BOOL,
                           std::vector<Element*>*) {
  return 0;
}
