#pragma once
#include "platform/windows_types.h"

class CBitmap;

// Pictures among the component's resources: bitmaps (resources/bitmap/<id>.png, RT_BITMAP) and
// icons (resources/icon/<id>.png, RT_ICON), found by their numeric id and decoded into a bitmap.
// FALSE, with the bitmap untouched, when there is no such resource or it does not decode.
BOOL LoadBitmapResource(UINT id, CBitmap* bitmap);
BOOL LoadIconResource(UINT id, CBitmap* bitmap);
