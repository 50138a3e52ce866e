// The base box painting: guide borders for the kinds that show their extent, and the four border
// sides as nested one-pixel lines with mitred corners, in the style each side names, solid
// stretches filled as rectangles.
#include <algorithm>
#include <memory>
#include <vector>

#include "layout/flow/box_values.h"
#include "layout/flow/layout_steps.h"
#include "layout/flow/line_index.h"
#include "layout/paint/paint_kinds.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/gdi/pen.h"

namespace {

constexpr COLORREF kGuideColor = 0xA0A0A0;

// The kinds that show a dotted guide frame while they have no border of their own.
bool ShowsGuide(const Element& e) {
  return e.tagCode == tag_code::kDiv || e.tagCode == tag_code::kForm ||
         e.tagCode == tag_code::kFieldset || !e.Extra().markerLabel.IsEmpty() || e.contentOnly;
}

COLORREF Channelwise(COLORREF c, int numerator, int denominator) {
  auto f = [&](int v) { return static_cast<BYTE>(v * numerator / denominator); };
  return RGB(f(GetRValue(c)), f(GetGValue(c)), f(GetBValue(c)));
}

// The two shades of the three-dimensional styles, as browsers make them: the darker is two
// thirds of the colour; a colour too dark to darken gets a lighter partner instead.
COLORREF DarkShade(COLORREF c) { return Channelwise(c, 2, 3); }
COLORREF LightShade(COLORREF c) {
  if (std::max({GetRValue(c), GetGValue(c), GetBValue(c)}) >= 0x40) return c;
  auto f = [](int v) { return static_cast<BYTE>(v + (0xFF - v) / 2); };
  return RGB(f(GetRValue(c)), f(GetGValue(c)), f(GetBValue(c)));
}

// The colour and pen style of line i (0 outermost) of a side w lines wide; false where the
// style leaves the line out (the gap of a double border).
bool LineLook(int style, int side, int i, int w, COLORREF colour, COLORREF& out, int& penStyle) {
  out = colour;
  penStyle = PS_SOLID;
  bool topLeft = side == kBorderLeft || side == kBorderTop;
  bool outerHalf = i < (w + 1) / 2;
  switch (style) {
    case kBorderSolid:
    case kBorderDashed:
    case kBorderDotted:
      penStyle = style;
      return true;
    case kBorderDouble: {
      if (w < 3) return true;
      int outer = (w + 1) / 3, inner = (w + 1) / 3;
      return i < outer || i >= w - inner;
    }
    case kBorderGroove:
      if (w < 2) outerHalf = true;
      out = (topLeft == outerHalf) ? DarkShade(colour) : LightShade(colour);
      return true;
    case kBorderRidge:
      if (w < 2) outerHalf = true;
      out = (topLeft == outerHalf) ? LightShade(colour) : DarkShade(colour);
      return true;
    case kBorderInset:
    case kBorderWindowInset:
      out = topLeft ? DarkShade(colour) : LightShade(colour);
      return true;
    case kBorderOutset:
      out = topLeft ? LightShade(colour) : DarkShade(colour);
      return true;
    default:
      // A code the platform's pens know (the dash-dot-dot frame of anchors) passes through.
      penStyle = style >= 0 && style <= PS_DASHDOTDOT ? style : PS_SOLID;
      return true;
  }
}

// The pen of the previous line is kept while style and colour stay the same.
class LinePen {
 public:
  explicit LinePen(CDC* dc) : dc_(dc) {}
  ~LinePen() {
    if (selected_) dc_->SelectObject(previous_);
  }
  bool Use(int style, COLORREF colour) {
    if (pen_ && style == style_ && colour == colour_) return true;
    auto pen = std::make_unique<CPen>();
    if (!pen->CreatePen(style, 1, colour)) return false;
    CPen* previous = dc_->SelectObject(pen.get());
    if (!selected_) previous_ = previous;
    selected_ = true;
    pen_ = std::move(pen);
    style_ = style;
    colour_ = colour;
    return true;
  }

 private:
  CDC* dc_;
  std::unique_ptr<CPen> pen_;
  CPen* previous_ = nullptr;
  bool selected_ = false;
  int style_ = 0;
  COLORREF colour_ = 0;
};

void Line(CDC* dc, LONG x0, LONG y0, LONG x1, LONG y1) {
  dc->MoveTo(x0, y0);
  dc->LineTo(x1, y1);
}

// Line i of a side (0 outermost) runs along it from begin + i to end - i (the end left out),
// at b.left + i for the left side, b.right - 1 - i for the right, b.top + i for the top and
// b.bottom - 1 - i for the bottom: the sides' lines meet in mitred corners. Sides are drawn
// in the order left, top, right, bottom, so that a later one owns the corner pixels.
bool Vertical(int side) { return side == kBorderLeft || side == kBorderRight; }

struct SideGeometry {
  LONG begin, end;            // along the side: rows of a vertical side, columns of the others
  LONG clipBegin, clipEnd;    // the clip along the side
  LONG clipAcross0, clipAcross1;
};

SideGeometry GeometryOf(int side, const RECT& b, const RECT& clip) {
  if (Vertical(side)) return {b.top, b.bottom, clip.top, clip.bottom, clip.left, clip.right};
  return {b.left, b.right, clip.left, clip.right, clip.top, clip.bottom};
}

// Where across the side lines [first, last) lie: [from, to).
void AcrossSpan(int side, const RECT& b, LONG first, LONG last, LONG& from, LONG& to) {
  switch (side) {
    case kBorderLeft: from = b.left + first; to = b.left + last; break;
    case kBorderRight: from = b.right - last; to = b.right - first; break;
    case kBorderTop: from = b.top + first; to = b.top + last; break;
    default: from = b.bottom - last; to = b.bottom - first; break;
  }
}

// Lines [first, last) of a side in one solid colour, filled as rectangles: at each row of a
// vertical side (column of a horizontal one) inside the clip, the lines that reach it make one
// span; runs of equal spans are one rectangle. The work follows the clip, not the border's
// width.
void FillLines(CDC* dc, const RECT& b, int side, LONG first, LONG last, COLORREF colour,
               const RECT& clip) {
  const SideGeometry g = GeometryOf(side, b, clip);
  const bool vertical = Vertical(side);
  const LONG from = std::max(g.begin, g.clipBegin), to = std::min(g.end, g.clipEnd);
  LONG runStart = from, spanFrom = 0, spanTo = 0;
  auto fill = [&](LONG along0, LONG along1) {
    if (spanFrom >= spanTo || along0 >= along1) return;
    RECT r = vertical ? RECT{spanFrom, along0, spanTo, along1} : RECT{along0, spanFrom, along1, spanTo};
    dc->FillSolidRect(&r, colour);
  };
  for (LONG at = from; at < to; ++at) {
    // Line i reaches `at` when begin + i <= at < end - i.
    const LONG reaching = std::min({last, at - g.begin + 1, g.end - at});
    LONG a = 0, c = 0;
    if (reaching > first) {
      AcrossSpan(side, b, first, reaching, a, c);
      a = std::max(a, g.clipAcross0);
      c = std::min(c, g.clipAcross1);
      if (a >= c) a = c = 0;
    }
    if (at > from && (a != spanFrom || c != spanTo)) {
      fill(runStart, at);
      runStart = at;
    }
    spanFrom = a;
    spanTo = c;
  }
  fill(runStart, to);
}

// The dash patterns of the platform's pens all repeat every this many pixels.
constexpr LONG kDashPeriod = 24;

// Lines [first, last) of a side with a patterned pen, one by one: only the lines the clip
// crosses, each cut to the clip (its start moved by whole periods, so that the pattern stays).
void DrawLines(CDC* dc, const RECT& b, int side, LONG first, LONG last, const RECT& clip) {
  const SideGeometry g = GeometryOf(side, b, clip);
  LONG across0, across1;
  AcrossSpan(side, b, first, last, across0, across1);
  const LONG lo = std::max(across0, g.clipAcross0), hi = std::min(across1, g.clipAcross1);
  for (LONG p = lo; p < hi; ++p) {
    LONG i;
    switch (side) {
      case kBorderLeft: i = p - b.left; break;
      case kBorderRight: i = b.right - 1 - p; break;
      case kBorderTop: i = p - b.top; break;
      default: i = b.bottom - 1 - p; break;
    }
    LONG start = g.begin + i, end = std::min(g.end - i, g.clipEnd);
    if (start < g.clipBegin) start += (g.clipBegin - start) / kDashPeriod * kDashPeriod;
    if (start >= end) continue;
    if (Vertical(side)) Line(dc, p, start, p, end);
    else Line(dc, start, p, end, p);
  }
}

// The lines of a side w wide where LineLook may change: where a double border's gap starts and
// ends and where the three-dimensional styles change shade.
std::vector<LONG> LookBreaks(LONG w) {
  std::vector<LONG> breaks{0, w, (w + 1) / 2, (w + 1) / 3, w - (w + 1) / 3};
  std::sort(breaks.begin(), breaks.end());
  breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
  std::erase_if(breaks, [w](LONG v) { return v < 0 || v > w; });
  return breaks;
}

void DrawSides(Element& e, CDC* dc, const RECT& b, LONG wrapState) {
  const StyleBlock& s = e.Style();
  COLORREF fallback = e.isInline ? paint::TextColor(e) : 0;
  RECT clip{};
  if (dc->GetClipBox(&clip) == ERROR || IsRectEmpty(&clip)) return;
  LinePen pen(dc);
  static constexpr int kOrder[] = {kBorderLeft, kBorderTop, kBorderRight, kBorderBottom};
  for (int side : kOrder) {
    const BorderSide& border = s.borders[side];
    if (border.width < 0 || !border.styleOrWidthSet || border.style == kBorderNone) continue;
    // A piece of a split inline element has no side where it continues on another line.
    if (e.isInline && side == kBorderRight && !flow::EndsHere(wrapState)) continue;
    if (e.isInline && side == kBorderLeft && !flow::StartsHere(wrapState)) continue;
    COLORREF colour = border.colorSet ? paint::Resolved(e, border.color, fallback) : fallback;
    const LONG w = border.width;
    if (w == 0) {
      if (side == kBorderLeft && pen.Use(PS_DASH, colour)) DrawLines(dc, b, side, 0, 1, clip);
      continue;
    }
    // Each stretch of lines that look alike is drawn at once.
    const std::vector<LONG> breaks = LookBreaks(w);
    for (size_t k = 0; k + 1 < breaks.size(); ++k) {
      COLORREF look;
      int penStyle;
      if (!LineLook(border.style, side, static_cast<int>(breaks[k]), static_cast<int>(w), colour,
                    look, penStyle))
        continue;
      if (penStyle == PS_SOLID) {
        FillLines(dc, b, side, breaks[k], breaks[k + 1], look, clip);
      } else if (pen.Use(penStyle, look)) {
        DrawLines(dc, b, side, breaks[k], breaks[k + 1], clip);
      }
    }
  }
}

// The border rectangle in the element's coordinates.
RECT BorderRect(Element& e, const RECT* given) {
  RECT b = given ? *given : e.box;
  if (given) return b;
  if (&e == e.root) {
    RECT padding = flow::Paddings(e);
    LONG top = 0, bottom = 0;
    bool any = false;
    if (flow::LineIndex* index = flow::LineIndexOf(e)) {
      any = index->BoxRows(top, bottom);
    } else {
      for (Element* c = e.firstChild; c; c = c->nextSibling) {
        top = any ? std::min(top, c->position.y) : c->position.y;
        bottom = any ? std::max(bottom, c->position.y + flow::Height(c->box))
                     : c->position.y + flow::Height(c->box);
        any = true;
      }
    }
    b.left = e.margins.left;
    b.right = paint::ContentWidth(e) - e.margins.right;
    if (any) {
      b.top = top - padding.top;
      b.bottom = bottom + padding.bottom;
    }
  } else if (paint::IsSpanningBorderBlock(e) && paint::HasNoWidth(e)) {
    b.left = 0;
    b.right = paint::ContentWidth(e);
  }
  return b;
}

}  // namespace

int Element::PaintBox(CDC* dc, LONG x, LONG y, const RECT* rect) {
  if (!dc) return 1;
  if (tagCode == tag_code::kDiv && selected) return 1;
  const bool guide = this != root && ShowsGuide(*this) && !paint::HasBorder(*this);
  auto paint = [&] {
    if (!paint::HasBorder(*this)) return;
    RECT b = BorderRect(*this, rect);
    if (guide && contentOnly && isBlock && firstChild && flow::PlaceOf(*firstChild).y > 0)
      b.top = flow::PlaceOf(*firstChild).y;
    OffsetRect(&b, x, y);
    if (isInline && wrapState == -2) wrapState = flow::WrapStateOf(*this);
    DrawSides(*this, dc, b, isInline ? wrapState : 0);
  };
  if (!guide) {
    paint();
    return 1;
  }
  // The guide is drawn as a dotted border of the element's own for this paint only.
  WithStyleChangedFor(
      [](StyleBlock& s) {
        for (BorderSide& side : s.borders) {
          side.style = kBorderDotted;
          side.width = 1;
          side.color = kGuideColor;
          side.styleOrWidthSet = 1;
          side.colorSet = 1;
        }
        s.borderSet = 1;
      },
      paint);
  return 1;
}
