/*
 * Turns an image element's source and style into a picture, a box and answers to mouse input.
 * Layout comes first: it fetches the picture if there is none yet, picks each side from the style
 * or the picture, and adds the border or link frame and the paddings. The resulting box is what
 * the minimum width, the caret placement and the selection hit test read, so they are meaningful
 * only after a layout.
 */
#include "layout/kinds/img_element.h"

#include <algorithm>

#include "foundation/picture.h"
#include "foundation/str_buf.h"
#include "foundation/url_helpers.h"
#include "layout/flow/box_values.h"
#include "layout/tree/image_cache.h"
#include "layout/tree/tag_codes.h"
#include "platform/gdi/brush.h"
#include "platform/text_encoding.h"

namespace {

// The size of an image with neither a picture nor a size of its own.
constexpr LONG kDefaultSide = 75;
// The size of one whose percentage height has nothing to refer to.
constexpr LONG kIllegalSide = 100;
// What a percentage of the containing width leaves aside, and of the page's height.
constexpr LONG kContainingMargin = 20;
constexpr LONG kRootHeightMargin = 30;
// The room a link frame takes when the image has no border.
constexpr LONG kLinkFrame = 3;
// The x of a click that is no click at a point.
constexpr LONG kNoPoint = 0xFFFF;

// An image side stays within what a width or height of the style can hold.
constexpr long long kMaxImageSide = 32767;

// Multiplies in 64 bits so that a large percentage cannot overflow before the clamp; 50 of 401
// gives 200, and a negative result becomes 0.
LONG Percent(int percentage, LONG basis) {
  return static_cast<LONG>(std::clamp<long long>(1LL * percentage * basis / 100, 0, kMaxImageSide));
}

}  // namespace

CImgElement::CImgElement(void* context) : Element(context) {
  cursorKind = 0;
  splitWhenEmpty = FALSE;
  selectionUnit = TRUE;
  selfClosing = TRUE;
}

CImgElement::~CImgElement() = default;

int CImgElement::CalcFontMetrics(CDC*) { return 1; }

void CImgElement::LoadResources() {
  CString src;
  GetAttributeNoCase("src", src);
  if (StartsWithWww(src)) {
    src.Insert(0, "http://");
    SetAttribute("src", src);
  }
  const char* base = root && root->Extra().baseURL ? root->Extra().baseURL->GetString() : "";
  StrBuf url;
  // A source that cannot be resolved is asked for as written.
  if (!ResolveUrl(base, src, url)) url = src.GetString();
  CDC* dc = CreateMemoryDC();
  picture = GetImage(this, url.GetBuffer(), dc);
  if (dc) ReleaseMemoryDC();
  loaded = TRUE;
}

int CImgElement::CalcLayout(CDC* dc, BOOL, BOOL) {
  ResolveBoxMetrics(dc, FALSE, FALSE);
  // A null picture is asked for again at each layout, even when an earlier request has set the
  // loaded flag.
  if (!picture || !loaded) LoadResources();
  illegalDimensions = FALSE;
  box = RECT{};
  const StyleBlock& st = Style();
  const LONG pictureWidth = picture ? picture->GetWidth() : 0;
  const LONG pictureHeight = picture ? picture->GetHeight() : 0;

  LONG w = pictureWidth;
  if (st.widthSet && st.widthUnit == kUnitPixels) {
    w = st.width;
  } else if (st.widthSet) {
    const LONG content = flow::Width(contentArea), containing = flow::Width(containingArea);
    // The content area is used whole; only the fallback leaves the margin aside: 50% of a
    // containing width of 820 gives 400.
    if (content > 0) w = Percent(st.width, content);
    else if (containing >= kContainingMargin) w = Percent(st.width, containing - kContainingMargin);
    else w = Percent(st.width, containing);
  }
  LONG h = pictureHeight;
  if (st.heightSet && st.heightUnit == kUnitPixels) {
    h = st.height;
  } else if (st.heightSet) {
    const LONG content = flow::Height(contentArea);
    // Inside a table a content height of 0 is accepted and gives h = 0, without the illegal mark.
    if (content > 0 || FindAncestorByTag(tag_code::kTable)) {
      h = Percent(st.height, content);
    } else {
      const LONG page = root ? root->specifiedBox.bottom : 0;
      h = page >= kRootHeightMargin ? Percent(st.height, page - kRootHeightMargin) : 0;
      if (w <= 0 || h <= 0) {
        illegalDimensions = TRUE;
        w = h = kIllegalSide;
      }
    }
  }
  // Only when both sides are 0; a single zero side stays.
  if (w == 0 && h == 0) w = h = kDefaultSide;
  const RECT b = flow::Borders(*this), p = flow::Paddings(*this);
  if (st.borderSet) {
    w += b.left + b.right;
    h += b.top + b.bottom;
  } else if (linkKind != 0) {
    w += kLinkFrame;
    h += kLinkFrame;
  }
  // A 200 x 100 picture in a link, without border and with paddings of 5, ends as 213 x 113.
  w += p.left + p.right;
  h += p.top + p.bottom;
  box = RECT{0, 0, std::max<LONG>(0, w), std::max<LONG>(0, h)};
  ascent = 0;
  // The whole height counts as ascent, which puts the image's bottom on the base line.
  lastLineAscent = margins.top + margins.bottom + box.bottom;
  contentHeight = box.bottom;
  return 1;
}

void CImgElement::GetMinSize(SIZE& size) {
  const bool percent = Style().widthSet && Style().widthUnit == kUnitPercent;
  // A percentage width asks for nothing, since it follows the container's width.
  size.cx = std::max(size.cx, percent ? 0 : flow::Width(box));
  if (size.cy < 0) size.cx = 0;
}

BOOL CImgElement::OnClick(LONG x, LONG, POINT&, LONG&, BOOL& changed) {
  if (x == kNoPoint) return FALSE;
  // Read before the selection is cleared, or the answer would be lost.
  const BOOL before = selected;
  (root ? root : this)->ClearSelection(TRUE);
  selected = TRUE;
  changed = TRUE;
  return before ? FALSE : TRUE;
}

BOOL CImgElement::CaretFromPoint(LONG x, LONG y, POINT& point, LONG& height, LONG&) {
  POINT local{x, y};
  if (!FromDocumentPoint(local) || !picture) return FALSE;
  height = picture->GetHeight();
  RECT r = box;
  ToAbsoluteRect(r);
  const LONG middle = r.left + (r.right - r.left) / 2;
  // The caret moves only towards the click. For an image from 100 to 200, a click at 120 takes a
  // caret at 180 to 100 but leaves one at 110.
  if (x < point.x && x < middle) point.x = r.left;
  else if (x > point.x && x > middle) point.x = r.right;
  point.y = r.bottom;
  return TRUE;
}

BOOL CImgElement::HitTestSelection(LONG x, LONG y) {
  if (!selected) return FALSE;
  RECT r = box;
  ToAbsoluteRect(r);
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}
