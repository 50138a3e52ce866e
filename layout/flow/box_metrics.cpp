// What an element resolves from its style before it is laid out: its font, borders, areas,
// specified size, margins and place on the float list.
#include <algorithm>

#include "layout/tree/element_host.h"
#include "foundation/services/process_values.h"
#include "layout/css/css_length.h"
#include "layout/flow/box_values.h"
#include "layout/flow/float_list.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"
#include "platform/gdi/dc.h"

namespace flow {

// A side that is neither set nor inherited counts as 0, so each field of the result is written.
RECT Paddings(Element& e) {
  RECT r;
  LONG* out[4] = {&r.top, &r.bottom, &r.left, &r.right};  // BoxSide order
  for (int side = 0; side < 4; ++side) {
    const StyleValue& p = e.Style().paddings[side];
    *out[side] = (p.set || p.inherited) ? e.GetPxValue(p.value, p.unit, 1, 0) : 0;
  }
  return r;
}

RECT Borders(Element& e) {
  RECT r;
  e.GetBorderWidths(r);
  return r;
}

}  // namespace flow

namespace {

constexpr const char* kDefaultFace = "Times New Roman";
constexpr LONG kDefaultWeight = 100;

// (value × base + 50) / 100 for sizes given in hundredths, a length like any other: nested
// percentages cannot grow a font past what a length may be.
int Hundredths(int value, int base) {
  // Adding 50 rounds to the nearest pixel: 150 hundredths of 13 is (1950 + 50) / 100 = 20. The
  // product is formed in 64 bits so that it cannot overflow before the clamp.
  return ClampToLength((static_cast<long long>(value) * base + 50) / 100);
}

// Falls back to the base font height when there is no owner, no DC, or no usable text height. A DC
// that was obtained is handed back on each path.
int WindowTextHeight(Element& e) {
  CDC* dc = e.owner ? e.owner->GetLayoutDC() : nullptr;
  TEXTMETRIC metrics;
  int height = dc && dc->GetTextMetrics(&metrics) ? metrics.tmHeight : 0;
  if (dc) e.owner->ReleaseLayoutDC(dc);
  return height ? height : ProcessValues::baseFontHeight;
}

int ResolvePixelFontSize(Element& e) {
  const StyleBlock& s = e.Style();
  bool relative = s.fontSizeUnit == kUnitPercent || s.fontSizeUnit == kUnitEm;
  int size;
  // A relative size the element was not given itself has already been applied in the parent, so
  // the parent's pixels are taken as they are. With 150% on a parent of 20 pixels, the element
  // gets 30 and its child also 30, not 45.
  if (!s.givenFlags.size && relative && e.parent) {
    size = e.parent->pixelFontSize;
  } else if (relative) {
    if (e.parent) {
      int base = e.parent->pixelFontSize;
      size = Hundredths(s.fontSize, base ? base : ProcessValues::baseFontHeight);
    } else {
      size = Hundredths(s.fontSize, WindowTextHeight(e));
    }
  } else {
    size = s.fontSize;
  }
  // A zero size is replaced here, so children that scale from this element have a base to work
  // with.
  return size == 0 ? ProcessValues::baseFontHeight : size;
}

// The em base of the margins: the nearest pixel font size given on the way up, stopping at a
// table; above the root, the base font height.
int MarginEmBase(const Element& e) {
  for (const Element* a = &e; a; a = a->parent) {
    // Tested before the table's own font size, so a pixel size set on the table itself is not used
    // as the base.
    if (a->tagCode == tag_code::kTable) return 0;
    if (a->Style().givenFlags.size && a->Style().fontSizeUnit == kUnitPixels)
      return a->pixelFontSize;
  }
  return ProcessValues::baseFontHeight;
}

// The writing direction only fills in an alignment nobody chose: a text alignment that is set or
// inherited wins. The matching flag is then raised, set for set and inherited for inherited, so a
// second pass over the same style returns early.
void DirectionGivesAlignment(Element& e) {
  const StyleBlock& given = e.Style();
  if (!(given.direction.set || given.direction.inherited)) return;
  if (given.textAlignSet || given.textAlignInherited) return;
  e.ChangeStyle([](StyleBlock& s) {
    s.alignment &= ~kAlignHorizontal;
    if (s.direction.value == kDirectionRtl) s.alignment |= kAlignRight;
    if (s.direction.set) s.textAlignSet = 1;
    else s.textAlignInherited = 1;
  });
}

void ResolveMargins(Element& e, BOOL skip) {
  // Starting again from the default spacing makes the result independent of earlier passes; sides
  // without a set margin keep this default.
  e.margins = e.defaultSpacing;
  if (!skip) {
    const StyleValue& indent = e.Style().textIndent;
    e.textIndent = indent.set ? e.GetPxValue(indent.value, indent.unit, 1, 0) : 0;
  }
  LONG* out[4] = {&e.margins.top, &e.margins.bottom, &e.margins.left, &e.margins.right};
  int base = -1;  // looked up the first time a margin is given in em
  for (int side = 0; side < 4; ++side) {
    const StyleValue& m = e.Style().margins[side];
    if (!m.set) continue;
    if (m.unit == kUnitPercent) {
      *out[side] = e.ResolvePercentage(m.value);
      continue;
    }
    if (m.unit == kUnitEm && base < 0) base = MarginEmBase(e);
    *out[side] = e.GetPxValue(m.value, m.unit, 1, base < 0 ? 0 : base);
  }
}

}  // namespace

int Element::CalcFontMetrics(CDC*) {
  if (!(Style().fontSet || Style().fontInherited)) return 1;
  // Stored before the text check below, because elements that draw no text still serve as the base
  // for their children's relative sizes. A parent therefore has to be resolved before its
  // children.
  pixelFontSize = ResolvePixelFontSize(*this);
  if (!(tagCode == tag_code::kText || tagCode == tag_code::kLi || drawsOwnText)) return 1;
  if (Style().weight == 0) ChangeStyle([](StyleBlock& s) { s.weight = kDefaultWeight; });
  const StyleBlock& s = Style();
  FontRequest request;
  request.height = -pixelFontSize;
  request.weight = s.weight;
  request.weightChosen = (s.givenFlags.weight || s.inheritedFlags.weight) ? TRUE : FALSE;
  request.italic = s.italic ? TRUE : FALSE;
  // A link is underlined unless decoration is switched off; an underline in the style itself
  // applies either way.
  request.underline = (s.underline || (linkKind == kLinkHref && !s.noDecoration)) ? TRUE : FALSE;
  request.strikeOut = s.lineThrough ? TRUE : FALSE;
  request.charSet = 1;
  // The whole family name: a cut one would name another font, or half a character.
  const std::string_view face = s.face.empty() ? std::string_view(kDefaultFace) : s.face;
  // The face the element asked for before is kept without looking it up again.
  request.faceName = fontRequest.faceName == face ? fontRequest.faceName : InternedText<std::string>(face);
  request.valid = TRUE;
  // Only a request that differs marks the element as changed, so resolving the same style again
  // leaves the mark alone.
  if (request != fontRequest) {
    fontRequest = request;
    changed = 255;
  }
  return 1;
}

// All four widths are 0 unless the style sets a border or the tag brings one. A side whose style
// is none counts as 0 even if it has a width.
int Element::GetBorderWidths(RECT& widths) {
  widths = RECT{};
  if (!Style().borderSet && !Style().borderTagDefault) return 1;
  auto width = [&](int side) -> LONG {
    const BorderSide& b = Style().borders[side];
    return b.style == kBorderNone ? 0 : b.width;
  };
  widths = RECT{width(kBorderLeft), width(kBorderTop), width(kBorderRight), width(kBorderBottom)};
  return 1;
}

// The type selects what is recorded: 4 stores the given area and stops, 0 stores it and passes
// areas down, 1 sets the content area and passes areas down, and 3 only passes widths down, with
// height 0. Children receive type 1 whatever the caller used.
int Element::SetArea(const RECT& area, int type) {
  if (tagCode == tag_code::kText) return 1;
  if (type == 4) {
    MutableExtra().givenArea = area;
    return 1;
  }
  // The areas go down the subtree as a work list: a tree's depth is not the call stack's.
  struct Pending {
    Element* element;
    RECT area;
    int type;
  };
  std::vector<Pending> work{{this, area, type}};
  while (!work.empty()) {
    Pending job = work.back();
    work.pop_back();
    Element& e = *job.element;
    if (e.tagCode == tag_code::kText) continue;
    if (job.type == 4) {
      e.MutableExtra().givenArea = job.area;
      continue;
    }
    RECT b = flow::Borders(e), p = flow::Paddings(e);
    LONG width = flow::Width(job.area), height = flow::Height(job.area);
    // Borders and paddings that exactly use up a positive extent leave 1 pixel, and ones that
    // exceed it leave 0. An extent of 10 with 10 of borders and paddings gives 1; with 12 it gives
    // 0.
    auto inner = [](LONG given, LONG extent) {
      if (extent < 0) return LONG{0};
      return extent == 0 && given > 0 ? LONG{1} : extent;
    };
    LONG innerWidth = inner(width, width - b.left - b.right - p.left - p.right);
    LONG innerHeight = inner(height, height - b.top - b.bottom - p.top - p.bottom);
    if (job.type == 3) innerHeight = 0;
    if (job.type == 0) e.MutableExtra().givenArea = job.area;
    if (job.type == 1) {
      RECT content = job.area;
      content.right = content.left + std::max<LONG>(width, 0);
      content.bottom = content.top + std::max<LONG>(height, 0);
      if (flow::IsCellOrCaption(&e)) content.right -= p.left + p.right;
      e.contentArea = content;
    }
    // Pushed from last to first, since the list is popped from its end: the first child is then
    // handled first.
    for (Element* c = e.lastChild; c; c = c->prevSibling) {
      RECT given{job.area.left, job.area.top, job.area.left + innerWidth,
                 job.area.top + innerHeight};
      // The child's margins have to be resolved by now: with 200 pixels and margins of 10 on both
      // sides, a block child is given 180.
      if (c->isBlock) given.right -= c->margins.left + c->margins.right;
      if (job.type == 1 && c->tagCode == tag_code::kTable) c->containingArea = given;
      work.push_back({c, given, 1});
    }
  }
  return 1;
}

int Element::CalcSpecifiedSize() {
  const StyleBlock& s = Style();
  RECT b = flow::Borders(*this), p = flow::Paddings(*this);
  if (s.widthSet && s.widthUnit == kUnitPixels) {
    // The specified width includes borders and paddings: a width of 100 with borders of 1 and
    // paddings of 5 on each side gives 112.
    specifiedBox.right = s.width + b.left + b.right + p.left + p.right;
    if (isBlock) contentArea.right = contentArea.left + specifiedBox.right;
  } else if (this != root) {
    specifiedBox.right = 0;
  }
  if (s.heightSet && s.heightUnit == kUnitPixels) {
    specifiedBox.bottom = s.height;
    if (tagCode == tag_code::kTable || isCell) contentArea.bottom = contentArea.top + s.height;
  } else {
    // Without a pixel height the parent's heights are taken over. A percentage height is worked
    // out later, in flow::ResolveFrame, from the containing height stored here.
    if (parent) {
      contentArea.bottom = contentArea.top + flow::Height(parent->contentArea);
      containingArea.bottom = containingArea.top + flow::Height(parent->containingArea);
    }
    if (this != root) specifiedBox.bottom = 0;
  }
  return 1;
}

void Element::ResolveBoxMetrics(CDC* dc, BOOL skip, BOOL recursive) {
  auto resolve = [&](Element& e) {
    DirectionGivesAlignment(e);
    // Rows and text runs keep the margins they have; the direction and the tag markers are still
    // handled for them.
    if (e.tagCode != tag_code::kTr && e.tagCode != tag_code::kText) ResolveMargins(e, skip);
    if (!skip && e.tagCode != tag_code::kText) flow::KeepOnFloatList(e);
    e.MeasureTagMarkers(dc);
  };
  resolve(*this);
  if (!recursive) return;
  // Document order, so a parent is resolved before its descendants.
  for (Element* e = NextInSubtree(this, this); e; e = NextInSubtree(e, this)) resolve(*e);
}
