#pragma once
#include "platform/gdi/geometry.h"
#include "platform/user/messages.h"

// Mouse cursors and the pointer position. A cursor set with SetCursor shows over the window whose
// mouse message is being handled (or the window holding the capture), as on Windows, where a
// window sets its cursor in WM_SETCURSOR or WM_MOUSEMOVE.

struct HCURSOR__;
using HCURSOR = HCURSOR__*;
using HINSTANCE = void*;

// The standard shapes by their Windows ids.
constexpr int IDC_ARROW = 32512;
constexpr int IDC_IBEAM = 32513;
constexpr int IDC_WAIT = 32514;
constexpr int IDC_CROSS = 32515;
constexpr int IDC_UPARROW = 32516;
constexpr int IDC_SIZENWSE = 32642;
constexpr int IDC_SIZENESW = 32643;
constexpr int IDC_SIZEWE = 32644;
constexpr int IDC_SIZENS = 32645;
constexpr int IDC_SIZEALL = 32646;
constexpr int IDC_NO = 32648;
constexpr int IDC_HAND = 32649;
constexpr int IDC_APPSTARTING = 32650;
constexpr int IDC_HELP = 32651;

// The same handle for the same id; null for an id that is no standard shape. The instance is
// not used (the standard shapes only).
HCURSOR LoadCursor(HINSTANCE instance, int id);
// Answers the cursor set before (null at first). A null cursor hides the pointer.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The id a cursor handle stands for (0 for null).
int CursorId(HCURSOR cursor);

BOOL GetCursorPos(POINT* point);  // screen coordinates
BOOL SetCursorPos(int x, int y);
