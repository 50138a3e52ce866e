/*
 * Answers questions about an element's computed style: lengths in pixels, colours found among its
 * ancestors and whether editing is refused. The lookups climb the parent pointers and stop at the
 * first element that decides, with a fixed fallback at the root. Lengths are worked out in 64 bits
 * and clamped afterwards, so large inputs do not overflow on the way.
 */
#include "layout/style/style_queries.h"

#include <cstdint>

#include <algorithm>
#include <cstring>

#include "layout/css/css_length.h"
#include "layout/tree/element.h"
#include "layout/tree/selection_marks.h"
#include "layout/tree/tag_codes.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/text_encoding.h"

namespace {

LONG WidthOf(const RECT& r) { return r.right - r.left; }

// Adding 50 rounds a positive half up: 150 of 15 is 2300/100=23. A negative one moves toward zero:
// -150 of 15 is -2200/100=-22.
std::int64_t ScaleHundredths(int value, std::int64_t base) {
  return (static_cast<std::int64_t>(value) * base + 50) / 100;
}

// The text height of the element's font, measured in a memory device context; 0 when it
// cannot be measured.
int MeasureFontHeight(const Element& element) {
  CDC dc;
  if (!dc.CreateCompatibleDC(nullptr)) return 0;
  CFont font;
  const FontRequest& r = element.fontRequest;
  // Without a valid request, or when the font cannot be created, the height is that of the
  // context's default font.
  if (r.valid) {
    LOGFONT request = ToLogFont(r);
    if (font.CreateFontIndirect(&request)) dc.SelectObject(&font);
  }
  TEXTMETRIC metrics;
  int height = dc.GetTextMetrics(&metrics) ? metrics.tmHeight : 0;
  // The font is declared after the context and so destroyed before it; it must not be selected any
  // more by then.
  dc.SelectObject(static_cast<CFont*>(nullptr));
  return height;
}

}  // namespace

LOGFONT ToLogFont(const FontRequest& r) {
  LOGFONT font;
  font.lfHeight = r.height;
  font.lfWeight = r.weight;
  font.lfWeightChosen = r.weightChosen;
  font.lfItalic = r.italic ? 1 : 0;
  font.lfUnderline = r.underline ? 1 : 0;
  font.lfStrikeOut = r.strikeOut ? 1 : 0;
  font.lfCharSet = r.charSet;
  // One byte stays free for the terminating zero, which the copy below does not write.
  std::string_view face = CutUtf8(r.faceName.get(), LF_FACESIZE - 1);
  std::memcpy(font.lfFaceName, face.data(), face.size());
  return font;
}

int GetPxValue(Element& element, int value, int unit, int usePixelSize, int base) {
  if (unit != kUnitPercent && unit != kUnitEm) return ClampToLength(value);
  if (base != 0) return ClampToLength(ScaleHundredths(value, base));
  if (usePixelSize == 1 && element.pixelFontSize > 0)
    return ClampToLength(ScaleHundredths(value, element.pixelFontSize));
  return ClampToLength(ScaleHundredths(value, MeasureFontHeight(element)));
}

int ResolvePercentage(const Element& element, int percentage) {
  for (const Element* e = &element; e; e = e->parent) {
    LONG w = WidthOf(e->contentArea);
    if (w <= 0) w = WidthOf(e->containingArea);
    if (w <= 0) w = WidthOf(e->specifiedBox);
    // The fraction is dropped: 33 percent of 50 gives 16.
    if (w > 0) return ClampToLength(static_cast<std::int64_t>(percentage) * w / 100);
  }
  return 0;
}

Element* GetParentBlock(const Element& element) {
  for (Element* e = element.parent; e; e = e->parent) {
    if (e->isBlock) return e;
  }
  return nullptr;
}

int ResolveInheritedValue(const Element* element, int color) {
  if (color != kColorTransparent || !element) return color;
  int fallback = kColorTransparent;
  bool haveFallback = false;
  for (const Element* a = element->parent; a; a = a->parent) {
    if (a->Style().colorSet && a->Style().color != kColorTransparent) return a->Style().color;
    // Remembers the nearest body that has a parent, but the climb goes on: a colour set farther up
    // still wins over it.
    if (a->tagCode == tag_code::kBody && a->parent && !haveFallback) {
      fallback = a->Style().color;
      haveFallback = true;
    }
  }
  return fallback;
}

int GetInheritedStyleValue(const Element* element) {
  for (const Element* e = element; e; e = e->parent) {
    if (e->Style().colorSet) return e->Style().color;
  }
  return 0;
}

int GetFirstStyledAncestorValue(const Element* element, int defaultColor) {
  for (const Element* e = element; e; e = e->parent) {
    if (e->Style().backgroundColorSet) return e->Style().backgroundColor;
  }
  return defaultColor;
}

int IsElementLocked(const Element* element, bool thisOnly, bool selection, bool force) {
  bool first = true;
  for (const Element* e = element; e; e = e->parent, first = false) {
    if (!first && thisOnly) break;
    // A detached element, or one without an owner, counts as unlocked and ends the climb.
    if (!e->root || !e->owner) return 0;
    // Text runs are passed over but still use up the first step, so thisOnly on a text run gives
    // 0.
    if (e->GetTagName().IsEmpty()) continue;
    if (e->contentOnly) {
      bool released = (force && first) || (selection && IsSubtreeFullySelected(e));
      if (!released) return 1;
    }
    const StyleExtValue& lock = e->Style().ext[kExtLock];
    // The nearest explicit lock decides. A value of 0 therefore frees an element inside a locked
    // ancestor.
    if (lock.set && !lock.inherit) return lock.value ? 1 : 0;
  }
  return 0;
}
