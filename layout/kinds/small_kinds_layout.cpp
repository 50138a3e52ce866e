// The layout and painting of the small kinds: links and line breaks as icons when they show
// one, a selected div, the rule, center and the quotation marks of q.
#include <algorithm>
#include <vector>

#include "layout/tree/element_host.h"
#include "foundation/internal_error.h"
#include "layout/flow/box_values.h"
#include "layout/kinds/small_kinds.h"
#include "layout/paint/draw_helpers.h"
#include "layout/paint/paint_kinds.h"
#include "layout/tree/element_drawing.h"
#include "layout/tree/tag_codes.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_constants.h"

namespace {

constexpr COLORREF kBlack = 0;
constexpr COLORREF kRuleGrey = 0x787878;
// The Options bit that shows the line-break glyph.
constexpr DWORD kOptionShowLineBreaks = 0x1;
// The x of a click that is no click at a point.
constexpr LONG kNoPoint = 0xFFFF;
// What a q's mark keeps from the content, and what its minimum width adds.
constexpr LONG kMarkGap = 2;
constexpr LONG kQuoteMinimumRoom = 30;

// An element without an owner has no Options word to ask and counts as not showing the glyph.
bool ShowsLineBreaks(const Element& e) {
  return e.owner && (e.owner->GetOptions() & kOptionShowLineBreaks);
}

// The mark of a q: the apostrophe inside another q.
const char* QuoteMark(const Element& q) {
  int depth = 0;
  // The walk starts at the q itself, so an outermost q has depth 1 and gets the double mark; depth
  // 2 and deeper get the apostrophe.
  for (const Element* a = &q; a; a = a->parent)
    if (a->tagCode == tag_code::kQ) ++depth;
  return depth > 1 ? "'" : "\"";
}

}  // namespace

int CAElement::CalcLayout(CDC* dc, BOOL positionOnly, BOOL pass) {
  CString href;
  GetAttribute("href", href);
  if (StartsWithWww(href)) {
    href.Insert(0, "http://");
    SetAttribute("href", href);
  }
  // GetMinSize and SelPaint make the same firstChild test; the three must agree, or an icon would
  // be painted in a box laid out for content.
  if (firstChild) return Element::CalcLayout(dc, positionOnly, pass);
  ResolveBoxMetrics(dc, FALSE, FALSE);
  return CalcIconLayout(dc);
}

void CAElement::GetMinSize(SIZE& size) {
  if (firstChild) Element::GetMinSize(size);
  else GetIconMinSize(size);
}

int CAElement::SelPaint(CDC* dc, LONG x, LONG y) {
  return firstChild ? Element::SelPaint(dc, x, y) : PaintIcon(dc, x, y);
}

int CBRElement::CalcLayout(CDC* dc, BOOL positionOnly, BOOL pass) {
  if (!ShowsLineBreaks(*this)) return Element::CalcLayout(dc, positionOnly, pass);
  ResolveBoxMetrics(dc, FALSE, FALSE);
  return CalcIconLayout(dc);
}

int CBRElement::SelPaint(CDC* dc, LONG x, LONG y) {
  return ShowsLineBreaks(*this) ? PaintIcon(dc, x, y) : Element::SelPaint(dc, x, y);
}

int CDivElement::SelPaint(CDC* dc, LONG x, LONG y) {
  if (!dc || !selected) return 1;
  RECT r = box;
  // The fill reaches one unit above and below the box and at least to the content width less 1, so
  // a narrow div still shows as a full band.
  r.top -= 1;
  r.bottom += 1;
  const LONG content = paint::ContentWidth(*this) - 1;
  if (content > r.right) r.right = content;
  OffsetRect(&r, x, y);
  // Clipped after the offset: a div at y 0 with box top 0 would otherwise start at -1.
  if (r.top < 0) r.top = 0;
  FillRectColor(dc, r, kBlack);
  return 1;
}

int CHRElement::CalcLayout(CDC* dc, BOOL, BOOL) {
  ResolveBoxMetrics(dc, FALSE, FALSE);
  const StyleBlock& st = Style();
  LONG width = flow::Width(contentArea);
  // Pixels replace the content width and a percentage scales it, so 50 percent of 400 gives 200. A
  // width in another unit leaves the full content width.
  if (st.widthSet && st.widthUnit == kUnitPixels) width = st.width;
  else if (st.widthSet && st.widthUnit == kUnitPercent) width = width * st.width / 100;
  // With the default size of 7 the box is 16 high; a style height of 4 makes it 2 * 7 + 4 = 18,
  // which leaves 7 above and below the line.
  LONG height = 2 * size + 2;
  if (st.heightSet) height = 2 * size + st.height;
  box = RECT{0, 0, std::max<LONG>(0, width), std::max<LONG>(0, height)};
  contentHeight = box.bottom;
  lastLineAscent = box.bottom;
  return 1;
}

void CHRElement::GetMinSize(SIZE& minimum) {
  // A percentage width follows the space available, so it asks for no minimum of its own. The
  // other values come from the box of the last layout.
  const bool percent = Style().widthSet && Style().widthUnit == kUnitPercent;
  minimum.cx = std::max(minimum.cx, percent ? 0 : flow::Width(box));
  minimum.cy = std::max(minimum.cy, flow::Height(box));
}

int CHRElement::SelPaint(CDC* dc, LONG x, LONG y) {
  if (!dc) return 1;
  RECT r = box;
  OffsetRect(&r, x, y);
  // The selection is filled first so that the line is drawn over it.
  if (selected) FillRectColor(dc, r, kBlack);
  RECT line{r.left, r.top + size, r.right, r.top + size + (Style().heightSet ? Style().height : 1)};
  // A set or inherited colour fills the line solid at any thickness. Without one, a line of 1 is
  // filled grey and a thicker one only gets a grey frame.
  if (Style().colorSet || Style().colorInherited) {
    FillRectColor(dc, line, paint::TextColor(*this));
  } else if (line.bottom - line.top <= 1) {
    FillRectColor(dc, line, kRuleGrey);
  } else {
    FrameRectColor(dc, line, kRuleGrey);
  }
  return 1;
}

BOOL CHRElement::OnClick(LONG x, LONG, POINT&, LONG&, BOOL& changed) {
  if (x == kNoPoint) return FALSE;
  // Read before ClearSelection, which would lose the earlier state that the return value reports.
  const BOOL before = selected;
  (root ? root : this)->ClearSelection(TRUE);
  selected = TRUE;
  // Repaints the whole tree from the root, as clearing the selection may have changed other
  // elements; without a root nothing is painted.
  if (Element* r = root) r->Paint(RootMemoryDC(*r), 0, 0, FALSE);
  changed = TRUE;
  return before ? FALSE : TRUE;
}

int CCenterElement::CalcLayout(CDC* dc, BOOL positionOnly, BOOL pass) {
  ResolveBoxMetrics(dc, FALSE, FALSE);
  Element::CalcLayout(dc, positionOnly, pass);
  // The box is only ever widened here, and before the alignment, so that the content is centred
  // across the full width.
  box.right = std::max(box.right, box.left + paint::ContentWidth(*this));
  AlignContent(kAlignCenter);
  return 1;
}

void CQElement::TakeMarkFlags() {
  std::vector<Element*> pieces;
  const int state = GetWrappedInlineBrothers(pieces);
  // State 0 is an unsplit q with both marks, -1 opens only and 1 closes only; a piece with any
  // other state draws neither.
  opens = state == 0 || state == -1;
  closes = state == 0 || state == 1;
}

int CQElement::CalcLayout(CDC* dc, BOOL positionOnly, BOOL pass) {
  Element::CalcLayout(dc, positionOnly, pass);
  TakeMarkFlags();
  if (!opens && !closes) return 1;
  // Without a context the marks cannot be measured, and the sizes of the last measurement stay in
  // use.
  if (dc) {
    SelectFonts(dc, FALSE);
    SIZE extent{};
    dc->GetTextExtentPoint32(QuoteMark(*this), &extent);
    markWidth = extent.cx;
    markHeight = extent.cy;
    RestoreFonts(dc);
  }
  if (opens) {
    // Runs after the base layout has placed the children. A mark 5 wide moves them by 7, and a q
    // with both marks gets a box wider by 14.
    for (Element* c = firstChild; c; c = c->nextSibling) c->position.x += markWidth + kMarkGap;
  }
  box.right += (markWidth + kMarkGap) * ((opens ? 1 : 0) + (closes ? 1 : 0));
  return 1;
}

void CQElement::GetMinSize(SIZE& size) {
  Element::GetMinSize(size);
  // Uses the mark width and flags left by the last layout: with two marks 5 wide it adds 14 + 30 =
  // 44.
  size.cx += (markWidth + kMarkGap) * ((opens ? 1 : 0) + (closes ? 1 : 0)) + kQuoteMinimumRoom;
}

void CQElement::CalcTagMarkers(CDC* dc) {
  Element::CalcTagMarkers(dc);
  if (!isInline) return;
  std::vector<Element*> pieces;
  GetWrappedInlineBrothers(pieces);
  TakeMarkFlags();
  // The other pieces of a split q get their flags renewed as well. The tag test must come before
  // the cast, as the list holds plain elements.
  for (Element* piece : pieces) {
    if (piece->tagCode == tag_code::kQ) static_cast<CQElement*>(piece)->TakeMarkFlags();
  }
  ResolveBoxMetrics(dc, FALSE, FALSE);
}

int CQElement::SelPaint(CDC* dc, LONG x, LONG y) {
  if (!dc || tagCode != tag_code::kQ || (!opens && !closes)) return 1;
  Guarded("CQElement::SelPaint", [&] {
    SelectFonts(dc, FALSE);
    const int mode = dc->SetBkMode(TRANSPARENT);
    const COLORREF previous = dc->SetTextColor(paint::TextColor(*this));
    const UINT align = dc->GetTextAlign();
    if (Style().rtl) dc->SetTextAlign(align | TA_RTLREADING);
    const char* mark = QuoteMark(*this);
    // The opening mark stands 1 inside the left edge, within the room CalcLayout made by moving
    // the children; the closing mark ends flush with the right edge.
    if (opens) dc->TextOut(x + box.left + 1, y + box.top, mark);
    if (closes) dc->TextOut(x + box.right - markWidth, y + box.top, mark);
    dc->SetTextAlign(align);
    dc->SetTextColor(previous);
    dc->SetBkMode(mode);
    RestoreFonts(dc);
  }, ReportException);
  return 1;
}
