#pragma once
#include "platform/gdi/font.h"

class Element;
struct FontRequest;

// Reading the computed style: lengths in pixels, inherited colours and the editing lock.

// Pixels for a value in the unit (0 pixels, 1 percent, 2 em in hundredths). Percent and em take
// the base when it is not 0, else (with usePixelSize) the element's pixel font size, else its
// font's height. Integer arithmetic, truncating toward zero; the result is kept within
// ±kMaxLengthPixels (layout/css/css_length.h).
int GetPxValue(Element& element, int value, int unit, int usePixelSize, int base);
// The font record of the request. The face name is cut to fit the record on a character
// boundary, so that the font asked for is never named by a broken character.
LOGFONT ToLogFont(const FontRequest& request);
// p percent of the first positive of the content area's, the containing area's and the
// specified box's widths, asking the ancestors when the element has none; 0 at the root. Kept
// within ±kMaxLengthPixels.
int ResolvePercentage(const Element& element, int percentage);
// The nearest ancestor that is a block.
Element* GetParentBlock(const Element& element);

// A transparent (-2) colour resolves to the first ancestor's text colour that is set and not
// transparent; an inner body's colour is the fallback; else it stays -2.
int ResolveInheritedValue(const Element* element, int color);
// The text colour of the first ancestor-or-self that sets one; 0 when none does.
int GetInheritedStyleValue(const Element* element);
// The background colour of the first ancestor-or-self that sets one; the default when none does.
int GetFirstStyledAncestorValue(const Element* element, int defaultColor);

// 1 when the element (or, unless thisOnly, an ancestor) refuses editing: a content-only element
// unless forced or (with selection) wholly selected, or a "-qn-lock" value that is not inherit.
int IsElementLocked(const Element* element, bool thisOnly, bool selection, bool force);
