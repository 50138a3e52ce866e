/*
 * Sets and clears a pen's value, raising widths below 1 to 1 and keeping the colour's low 24 bits.
 */
#include "platform/gdi/pen.h"

BOOL CPen::CreatePen(int style, int width, COLORREF colour) {
  value_ = PenValue{style, width < 1 ? 1 : width, colour & 0x00FFFFFF};
  valid_ = true;
  return TRUE;
}

BOOL CPen::DeleteObject() {
  if (!valid_) return FALSE;
  valid_ = false;
  value_ = PenValue();
  return TRUE;
}
