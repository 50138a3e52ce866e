/*
 * Measures a template font and uses the result to scale dialog units to pixels.
 */
#include "platform/dialogs/dialog_template.h"

#include <cstring>

#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi_constants.h"

SIZE DialogBaseUnits(const char* fontFace, int pointSize) {
  CFont font;
  font.CreateFont(-MulDiv(pointSize, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                  0, fontFace);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&font);
  CSize extent = dc.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  TEXTMETRIC tm;
  dc.GetTextMetrics(&tm);
  SIZE units;
  // Halves the average letter width, rounding up: an extent of 312 gives 312 / 26 = 12, then 13 /
  // 2 = 6.
  units.cx = (extent.cx / 26 + 1) / 2;
  units.cy = tm.tmHeight;
  if (units.cx < 1) units.cx = 1;
  if (units.cy < 1) units.cy = 1;
  return units;
}

void MapDialogUnits(RECT* rect, SIZE baseUnits) {
  if (!rect) return;
  // MulDiv rounds to nearest: with a base width of 6, 50 units become 75 pixels.
  rect->left = MulDiv(rect->left, baseUnits.cx, 4);
  rect->right = MulDiv(rect->right, baseUnits.cx, 4);
  rect->top = MulDiv(rect->top, baseUnits.cy, 8);
  rect->bottom = MulDiv(rect->bottom, baseUnits.cy, 8);
}
