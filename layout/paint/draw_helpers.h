#pragma once
#include "platform/gdi/geometry.h"
#include "platform/windows_types.h"

class CBrush;
class CDC;

// The small drawing calls the element kinds share. Each checks the objects it makes: when a
// brush or pen cannot be made, nothing is drawn.
void FillRectColor(CDC* dc, const RECT& rect, COLORREF colour);
// A one-pixel frame inside the rectangle.
void FrameRectBrush(CDC* dc, const RECT& rect, CBrush* brush);
void FrameRectColor(CDC* dc, const RECT& rect, COLORREF colour);
// A circle outline, one pixel wide, centred in the rectangle with half its width as radius.
void DrawCircle(CDC* dc, const RECT& rect, COLORREF colour);
// An ellipse filling the rectangle, outlined and filled in the colour.
void FillEllipse(CDC* dc, const RECT& rect, COLORREF colour);
// Inverts the pixels of the rectangle (the selection look of objects).
void InvertRectangle(CDC* dc, const RECT& rect);
