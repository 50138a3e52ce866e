/*
 * Gives the small element kinds their construction-time flags, loads the kinds that keep their
 * content as text, and holds the icon code the icon kinds share. A constructor names a bitmap
 * resource, LoadIcon takes it from a process-wide cache and records its size, layout turns that
 * size into the box, and painting copies the same bitmap at the given point. Elements hold bare
 * pointers into the cache and must never delete them. CalcIconLayout reads the margins, so its
 * callers run ResolveBoxMetrics first.
 */
#include "layout/kinds/small_kinds.h"

#include <algorithm>
#include <map>

#include "foundation/text_helpers.h"
#include "layout/flow/box_values.h"
#include "layout/paint/draw_helpers.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/text_encoding.h"
#include "platform/user/resource_images.h"
#include "platform/xml/xml_node.h"

namespace {

// Resources of the component's bitmaps.
constexpr int kAnchorBitmap = 324;
constexpr int kLineBreakBitmap = 275;
constexpr int kCommentBitmap = 272;
constexpr int kUnknownObjectBitmap = 271;
constexpr int kScriptBitmap = 269;
// An icon's ascent stands this far above its margins and height.
constexpr LONG kIconAscentInset = 2;

// The process's decoded copy of a bitmap resource; null when there is none.
CBitmap* SharedBitmap(int resource) {
  // Entries are never erased, so a pointer handed out stays valid for as long as this static map
  // lives.
  static std::map<int, std::unique_ptr<CBitmap>> bitmaps;
  auto found = bitmaps.find(resource);
  if (found == bitmaps.end()) {
    auto bitmap = std::make_unique<CBitmap>();
    // A failed load is stored as null too, so the same resource is not tried again on later calls.
    if (!LoadBitmapResource(static_cast<UINT>(resource), bitmap.get())) bitmap.reset();
    found = bitmaps.emplace(resource, std::move(bitmap)).first;
  }
  return found->second.get();
}

void LoadContentAsText(Element& element, const XmlNode& node, BOOL skipAttributes) {
  // The qualified call goes past the override that called this helper; a virtual call would come
  // straight back here without end.
  element.Element::LoadFromNode(node, TRUE, skipAttributes);
  if (!node) return;
  CString markup(node.xml());
  // The search runs over the markup before its tag is stripped, so a "//" inside an attribute also
  // brings in the mark.
  if (markup.Find("//") >= 0) markup.Insert(0, "//");
  markup.Trim(" \t\r\n");
  StripOuterTag(markup, 0);
  // Trims again, because stripping the tag exposes the blanks that stood just inside it.
  markup.Trim(" \t\r\n");
  element.text = markup.GetString();
}

}  // namespace

bool StartsWithWww(const CString& address) { return AsciiStartsWithNoCase(address.str(), "www."); }

CIconKind::CIconKind(void* context, int resource) : Element(context) { LoadIcon(resource); }

void CIconKind::LoadIcon(int resource) {
  iconResource = resource;
  icon_ = SharedBitmap(resource);
  // Without a bitmap the size is 0 x 0, and layout and painting go on without a special case.
  iconWidth = icon_ ? icon_->Width() : 0;
  iconHeight = icon_ ? icon_->Height() : 0;
}

int CIconKind::CalcIconLayout(CDC*) {
  box = RECT{0, 0, iconWidth, iconHeight};
  // An icon 16 high with margins of 3 above and below gets an ascent of 16 + 3 + 3 - 2 = 20.
  lastLineAscent = iconHeight + margins.top + margins.bottom - kIconAscentInset;
  contentHeight = iconHeight;
  return 1;
}

void CIconKind::GetIconMinSize(SIZE& size) const {
  // Only raises the caller's size, so a larger minimum already found is kept.
  size.cx = std::max(size.cx, iconWidth);
  size.cy = std::max(size.cy, iconHeight);
}

int PaintIconBitmap(CDC* dc, CBitmap* bitmap, LONG x, LONG y, const Element& e) {
  if (!dc) return 1;
  if (bitmap) {
    CDC memory;
    if (memory.CreateCompatibleDC(dc)) {
      // The shared bitmap must be deselected again before the memory context goes, since GDI lets
      // a bitmap be selected into only one context at a time.
      CBitmap* previous = memory.SelectObject(bitmap);
      dc->BitBlt(x, y, bitmap->Width(), bitmap->Height(), &memory, 0, 0, SRCAND);
      memory.SelectObject(previous);
    }
  }
  if (e.selected) {
    RECT r = e.box;
    OffsetRect(&r, x, y);
    InvertRectangle(dc, r);
  }
  return 1;
}

int CIconKind::PaintIcon(CDC* dc, LONG x, LONG y) { return PaintIconBitmap(dc, icon_, x, y, *this); }

int CIconShownKind::CalcLayout(CDC* dc, BOOL, BOOL) {
  ResolveBoxMetrics(dc, FALSE, FALSE);
  return CalcIconLayout(dc);
}

void CIconShownKind::GetMinSize(SIZE& size) { GetIconMinSize(size); }

int CIconShownKind::SelPaint(CDC* dc, LONG x, LONG y) { return PaintIcon(dc, x, y); }

void CCommentElement::LoadFromNode(const XmlNode& node, BOOL, BOOL skipAttributes) {
  LoadContentAsText(*this, node, skipAttributes);
}

void CIconElement::LoadFromNode(const XmlNode& node, BOOL, BOOL skipAttributes) {
  LoadContentAsText(*this, node, skipAttributes);
}

void CScriptElement::LoadFromNode(const XmlNode& node, BOOL, BOOL skipAttributes) {
  LoadContentAsText(*this, node, skipAttributes);
}

// The icon is taken even for a link with content; whether it shows is decided anew at each layout
// and paint.
CAElement::CAElement(void* context) : CIconKind(context, kAnchorBitmap) {}

CBRElement::CBRElement(void* context) : CIconKind(context, kLineBreakBitmap) {
  selectionUnit = TRUE;
  splitWhenEmpty = FALSE;
  cursorKind = 0;
}

CCommentElement::CCommentElement(void* context) : CIconShownKind(context, kCommentBitmap) {
  selectionUnit = TRUE;
  isScriptOrComment = TRUE;
  cursorKind = 0;
}

CIconElement::CIconElement(void* context) : CIconShownKind(context, kUnknownObjectBitmap) {
  selectionUnit = TRUE;
  cursorKind = 0;
}

CScriptElement::CScriptElement(void* context) : CIconShownKind(context, kScriptBitmap) {
  selectionUnit = TRUE;
  isScriptOrComment = TRUE;
  cursorKind = 0;
}

// Not a CIconKind, so it keeps its own pointer and size for the cached bitmap that CIconElement
// also uses.
CCustomElement::CCustomElement(void* context) : Element(context) {
  selectionUnit = TRUE;
  cursorKind = 0;
  defaultIcon_ = SharedBitmap(kUnknownObjectBitmap);
  defaultWidth_ = defaultIcon_ ? defaultIcon_->Width() : 0;
  defaultHeight_ = defaultIcon_ ? defaultIcon_->Height() : 0;
}

CDivElement::CDivElement(void* context) : Element(context) {
  selectionUnit = TRUE;
  cursorKind = 0;
}

CHRElement::CHRElement(void* context) : Element(context) {
  ownLine = TRUE;
  selfClosing = TRUE;
  centred = 0x20;
  selectionUnit = TRUE;
  styleGuard = TRUE;
  splitWhenEmpty = FALSE;
  cursorKind = 0;
}

CCenterElement::CCenterElement(void* context) : Element(context) {
  cursorKind = 0;
}

CQElement::CQElement(void* context) : Element(context) {
  cursorKind = 0;
}
