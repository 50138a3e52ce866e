#pragma once
#include <string>
#include <vector>

#include "platform/gdi/geometry.h"
#include "platform/windows_types.h"

// Dialog templates: a dialog's frame and controls in dialog units, as the component's resources
// describe them. A dialog unit is a quarter of the template font's average character width
// across and an eighth of its height down, both measured through the drawing layer:
//   base width  = (extent of "A".."Z" "a".."z" / 26 + 1) / 2,  base height = the font's height;
//   x pixels = MulDiv(x, base width, 4),  y pixels = MulDiv(y, base height, 8).

constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_CENTER = 0x800;

struct DialogItem {
  UINT id = 0;
  const char* className = "";  // WC_BUTTON, WC_STATIC, WC_EDIT, PROGRESS_CLASS, ...
  const char* text = "";
  DWORD style = 0;  // WS_CHILD is added; a control is visible only with WS_VISIBLE
  short x = 0;
  short y = 0;
  short cx = 0;
  short cy = 0;
  UINT image = 0;  // SS_BITMAP: the bitmap resource; SS_ICON: the icon resource
  DWORD exStyle = 0;
};

struct DialogTemplate {
  UINT id = 0;
  DWORD style = 0;  // WS_VISIBLE: a modeless dialog shows itself once initialised
  DWORD exStyle = 0;
  short cx = 0;  // the client area, in dialog units
  short cy = 0;
  const char* caption = "";
  const char* fontFace = "MS Sans Serif";
  int pointSize = 8;
  std::vector<DialogItem> items;
};

// The base units of a template font (UTF-8 face name, size in points at 96 pixels an inch).
SIZE DialogBaseUnits(const char* fontFace, int pointSize);
// Dialog units to pixels with those base units.
void MapDialogUnits(RECT* rect, SIZE baseUnits);
