#pragma once
#include "layout/tree/element.h"

// Which elements paint their background and borders across the whole available width, and the
// colours painting reads from the style.
namespace paint {

// The element has no width of its own: none set, or auto outside any div.
bool HasNoWidth(const Element& e);
// p, headings, lists, li, blockquote and divs that do not float: their background spans the
// content-area width when they have no width.
bool IsSpanningBlock(const Element& e);
// The kinds whose borders span the content-area width (the spanning blocks, dt and dl).
bool IsSpanningBorderBlock(const Element& e);
LONG ContentWidth(const Element& e);
// Borders set in the style or by the kind's default presentation.
bool HasBorder(const Element& e);
// The element's text colour: its own (inherit resolved) when set, else the ancestors', else 0.
COLORREF TextColor(const Element& e);
// A colour that may be -2: resolved through the ancestors, else the fallback.
COLORREF Resolved(const Element& e, int colour, COLORREF fallback);

}  // namespace paint
