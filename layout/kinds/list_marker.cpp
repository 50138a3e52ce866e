// A list item's marker, drawn in the room its list's margin and padding leave beside it: the
// room is filled with the background around the list (its own padding and border strips on
// top), then the shape or the text stands on the item's first base line, 8 pixels from the item.
#include <algorithm>
#include <string>

#include "foundation/internal_error.h"
#include "foundation/number_helpers.h"
#include "layout/flow/box_values.h"
#include "layout/kinds/list_kinds.h"
#include "layout/paint/draw_helpers.h"
#include "layout/paint/paint_kinds.h"
#include "layout/style/style_queries.h"
#include "layout/tree/tag_codes.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_constants.h"

namespace {

// The marker keeps this far from the item.
constexpr LONG kMarkerGap = 8;
// A room this narrow holds no marker.
constexpr LONG kNarrowestRoom = 3;
constexpr COLORREF kNoBackground = 0xFFFFFF;

bool Sets(const StyleExtValue& v) { return v.set != 0; }

// Bijective base 26: 1 A, 26 Z, 27 AA.
std::string Letters(LONG number, char first) {
  std::string out;
  for (long long n = number; n > 0; n = (n - 1) / 26) out.insert(out.begin(), char(first + (n - 1) % 26));
  return out;
}

LONG SidePadding(Element& list, int side) {
  const StyleValue& p = list.Style().paddings[side];
  return p.set ? list.GetPxValue(p.value, p.unit, 1, 0) : 0;
}

}  // namespace

int ListMarkerKindOf(const Element& item) {
  const StyleExtValue& own = item.Style().ext[kExtListStyleType];
  if (Sets(own)) return own.value;
  if (item.parent && Sets(item.parent->Style().ext[kExtListStyleType]))
    return item.parent->Style().ext[kExtListStyleType].value;
  return item.parent && item.parent->tagCode == tag_code::kOl ? kMarkerDecimal : kMarkerDisc;
}

CString ListMarkerText(int kind, LONG number) {
  CString text;
  switch (kind) {
    case kMarkerDecimal: text.Format("%ld", static_cast<long>(number)); break;
    case kMarkerDecimalLeadingZero: text.Format("%02ld", static_cast<long>(number)); break;
    case kMarkerLowerRoman:
    case kMarkerUpperRoman:
      ToRomanNumeral(number, text);
      if (kind == kMarkerLowerRoman) text.MakeLower();
      break;
    case kMarkerLowerLatin:
    case kMarkerLowerAlpha: text = CString(Letters(number, 'a')); break;
    case kMarkerUpperLatin:
    case kMarkerUpperAlpha: text = CString(Letters(number, 'A')); break;
    case kMarkerLowerGreek:
    case kMarkerArmenian:
    case kMarkerGeorgian: break;
    default: return CString();
  }
  text += ".";
  return text;
}

LONG ListMarkerSize(LONG fontHeight) {
  LONG m = (fontHeight < 0 ? -fontHeight : fontHeight) / 3;
  return m % 2 == 0 ? m + 1 : m;
}

int CLIElement::SelPaint(CDC* dc, LONG x, LONG y) {
  if (!dc || !parent) return 1;
  Guarded("SelPaint-LI", [&] {
    const int kind = ListMarkerKindOf(*this);
    if (kind == kMarkerNone || kind < 0 || kind > kMarkerNone) return;
    Element& list = *parent;
    const bool rtl = Style().rtl != 0;
    const LONG padding = SidePadding(list, rtl ? kSideRight : kSideLeft);
    const LONG room = (rtl ? list.margins.right : list.margins.left) + padding;
    if (room <= kNarrowestRoom) return;
    const LONG m = ListMarkerSize(pixelFontSize);

    // Where the marker stands: on the first child's base line, else at the top.
    SelectFonts(dc, FALSE);
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    const CString text = ListMarkerText(kind, itemNumber);
    const bool shape = kind <= kMarkerSquare;
    LONG top = 0, bottom = m;
    const Element* first = firstChild;
    if (first && (first->lastLineAscent > 0 || first->position.y > 0)) {
      const LONG base = first->position.y + first->lastLineAscent;
      top = shape ? base - m - 1 : base - metrics.tmAscent;
      bottom = shape ? base - 1 : base;
    }
    SIZE extent{};
    if (!shape) {
      dc->GetTextExtentPoint32(text.str(), &extent);
      bottom = top + extent.cy + 1;
    }

    // The room beside the item, as the list's background shows there.
    RECT listBorders{};
    list.GetBorderWidths(listBorders);
    const LONG left = rtl ? x + flow::Width(box) + 1 : x - room;
    const LONG width = room - (rtl ? listBorders.right : listBorders.left) - 1;
    // As high as the marker reaches, so that a large font's marker is not cut.
    RECT area{left, y, left + width, y + bottom};
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(&area);
    FillRectColor(dc, area, static_cast<COLORREF>(GetFirstStyledAncestorValue(list.parent, kNoBackground)));
    if (padding > 0) {
      const StyleBlock& ls = list.Style();
      if (ls.backgroundColorSet && ls.backgroundColor >= 0) {
        RECT strip = area;
        if (rtl) strip.right = strip.left + padding;
        else strip.left = x - padding;
        FillRectColor(dc, strip, static_cast<COLORREF>(ls.backgroundColor));
      }
      const BorderSide& side = ls.borders[rtl ? kBorderRight : kBorderLeft];
      if ((ls.borderSet || ls.borderTagDefault) && side.styleOrWidthSet && side.width >= 0) {
        RECT strip = area;
        if (rtl) {
          strip.left = left + padding;
          strip.right = strip.left + side.width;
        } else {
          strip.right = x - padding;
          strip.left = strip.right - side.width;
        }
        const COLORREF colour =
            side.colorSet ? paint::Resolved(list, side.color, 0) : paint::TextColor(list);
        if (CBrush* brush = GetStyleBrush(dc, side.style, colour, 0)) dc->FillRect(&strip, brush);
      }
    }

    // The marker itself.
    const COLORREF colour = paint::TextColor(*this);
    if (shape) {
      const LONG markerLeft = rtl ? left + kMarkerGap : x - kMarkerGap - m;
      RECT r{markerLeft, y + top, markerLeft + m, y + top + m};
      if (kind == kMarkerDisc) FillEllipse(dc, r, colour);
      else if (kind == kMarkerCircle) DrawCircle(dc, r, colour);
      else FillRectColor(dc, r, colour);
    } else {
      const int mode = dc->SetBkMode(TRANSPARENT);
      const COLORREF previous = dc->SetTextColor(colour);
      const UINT align = rtl ? dc->SetTextAlign(dc->GetTextAlign() | TA_RTLREADING) : 0;
      const LONG textLeft = rtl ? left + kMarkerGap : x - kMarkerGap - extent.cx;
      dc->TextOut(textLeft, y + top, text.str());
      if (rtl) dc->SetTextAlign(align);
      dc->SetTextColor(previous);
      dc->SetBkMode(mode);
    }
    dc->RestoreDC(saved);
    RestoreFonts(dc);
  }, ReportException);
  return 1;
}
