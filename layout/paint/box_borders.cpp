// The base box painting: guide borders for the kinds that show their extent, and the four border
// sides as nested one-pixel lines, in the style each side names.
#include <algorithm>
#include <memory>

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

void DrawSides(Element& e, CDC* dc, const RECT& b, LONG wrapState) {
  const StyleBlock& s = e.Style();
  COLORREF fallback = e.isInline ? paint::TextColor(e) : 0;
  LinePen pen(dc);
  static constexpr int kOrder[] = {kBorderLeft, kBorderTop, kBorderRight, kBorderBottom};
  for (int side : kOrder) {
    const BorderSide& border = s.borders[side];
    if (border.width < 0 || !border.styleOrWidthSet || border.style == kBorderNone) continue;
    // A piece of a split inline element has no side where it continues on another line.
    if (e.isInline && side == kBorderRight && !flow::EndsHere(wrapState)) continue;
    if (e.isInline && side == kBorderLeft && !flow::StartsHere(wrapState)) continue;
    COLORREF colour = border.colorSet ? paint::Resolved(e, border.color, fallback) : fallback;
    int w = border.width;
    if (w == 0) {
      if (side == kBorderLeft && pen.Use(PS_DASH, colour)) Line(dc, b.left, b.top, b.left, b.bottom);
      continue;
    }
    for (int i = 0; i < w; ++i) {
      COLORREF look;
      int penStyle;
      if (!LineLook(border.style, side, i, w, colour, look, penStyle)) continue;
      if (!pen.Use(penStyle, look)) continue;
      switch (side) {
        case kBorderLeft:
          Line(dc, b.left + i, b.top + i, b.left + i, b.bottom - i);
          break;
        case kBorderTop:
          Line(dc, b.left + i, b.top + i, b.right - i, b.top + i);
          break;
        case kBorderRight:
          Line(dc, b.right - 1 - i, b.top + i, b.right - 1 - i, b.bottom - i);
          break;
        default:
          Line(dc, b.left + i, b.bottom - 1 - i, b.right - i, b.bottom - 1 - i);
          break;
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
