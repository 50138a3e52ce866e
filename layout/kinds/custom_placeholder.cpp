// The custom element in the editing view: without content of its own it shows the picture of
// the control's placeholder definition that matches its name and attributes; with content it
// lays out as any element. Its "title" shows as a tool tip under the mouse.
#include "layout/tree/element_host.h"
#include "foundation/picture.h"
#include "foundation/services/control_services.h"
#include "foundation/services/placeholder_definitions.h"
#include "layout/flow/box_values.h"
#include "layout/kinds/element_factory.h"
#include "layout/kinds/small_kinds.h"
#include "layout/tree/tag_codes.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"

namespace {

constexpr COLORREF kPlaceholderGround = 0xFFFFFF;
// An icon's ascent stands this far above its margins and height.
constexpr LONG kIconAscentInset = 2;

CString AttributeValue(const Element& e, const CString& name) {
  CString value;
  e.GetAttribute(name, value);
  return value;
}

bool Matches(const Element& e, const PlaceholderDef& def) {
  if (def.elementName != e.GetTagName()) return false;
  for (const PlaceholderCondition& c : def.conditions)
    if (AttributeValue(e, c.name) != c.value) return false;
  return true;
}

// The last matching definition with a condition, else the first matching one without.
const PlaceholderDef* ChooseDefinition(const Element& e, const std::vector<PlaceholderDef>& defs) {
  const PlaceholderDef* conditional = nullptr;
  const PlaceholderDef* plain = nullptr;
  for (const PlaceholderDef& def : defs) {
    if (!Matches(e, def)) continue;
    if (!def.conditions.empty()) conditional = &def;
    else if (!plain) plain = &def;
  }
  return conditional ? conditional : plain;
}

// The image bytes of the definition's icon: its own, or the named entry's; null when a named
// icon is not in the list.
const std::string* IconImage(const PlaceholderDef& def, const std::vector<IconEntry>& icons) {
  if (!def.iconIsName) return &def.image;
  for (const IconEntry& icon : icons)
    if (icon.name == def.iconName) return &icon.image;
  return nullptr;
}

// Blank content: nothing but empty text runs.
bool HasBlankContent(const Element& e) {
  for (const Element* c = e.firstChild; c; c = c->nextSibling)
    if (c->tagCode != tag_code::kText || !c->text.IsEmpty()) return false;
  return true;
}

}  // namespace

CCustomElement::~CCustomElement() = default;

bool CCustomElement::ShowsContent() const {
  return !contentBlank || (!pictureFound && !Extra().markerLabel.IsEmpty());
}

void CCustomElement::ResolvePlaceholder(CDC* dc) {
  if (placeholderResolved) {
    for (const auto& [name, value] : placeholderSnapshot) {
      if (AttributeValue(*this, name) != value) {
        placeholderResolved = FALSE;
        break;
      }
    }
    // An attribute that came since counts as a change too.
    if (placeholderResolved && placeholderSnapshot.GetCount() != GetAttributeCount())
      placeholderResolved = FALSE;
  }
  if (placeholderResolved) return;
  pictureFound = FALSE;
  const ControlServices* control = owner ? owner->GetControl() : nullptr;
  const PlaceholderDef* def = control ? ChooseDefinition(*this, control->GetPlaceholders()) : nullptr;
  const std::string* image = def ? IconImage(*def, control->GetIcons()) : nullptr;
  if (image && dc) {
    Picture picture;
    picture.LoadFromMemory(reinterpret_cast<const BYTE*>(image->data()),
                           static_cast<int>(image->size()), dc);
    auto bitmap = std::make_unique<CBitmap>();
    COLORREF ground = kPlaceholderGround;
    if (picture.GetWidth() > 0 && picture.RenderToBitmap(bitmap.get(), dc, ground, 1) &&
        bitmap->IsValid()) {
      placeholderWidth = bitmap->Width();
      placeholderHeight = bitmap->Height();
      placeholderBitmap = std::move(bitmap);
      pictureFound = TRUE;
    }
  }
  placeholderSnapshot = attributes;
  placeholderResolved = TRUE;
}

int CCustomElement::CalcLayout(CDC* dc, BOOL positionOnly, BOOL pass) {
  ResolveBoxMetrics(dc, FALSE, FALSE);
  ResolvePlaceholder(dc);
  contentBlank = HasBlankContent(*this) ? TRUE : FALSE;
  if (ShowsContent()) {
    if (!firstChild) {
      if (Element* run = CreateElement("", creationContext, root, owner)) {
        AppendChild(run);
        run->StyleChanged(1);
        run->CalcFontMetrics(dc);
        run->PrepareDC(dc);
      }
    }
    return Element::CalcLayout(dc, positionOnly, pass);
  }
  const LONG w = pictureFound ? placeholderWidth : defaultWidth_;
  const LONG h = pictureFound ? placeholderHeight : defaultHeight_;
  box = RECT{0, 0, w, h};
  lastLineAscent = h + margins.top + margins.bottom - kIconAscentInset;
  contentHeight = h;
  return 1;
}

int CCustomElement::SelPaint(CDC* dc, LONG x, LONG y) {
  if (!ShowsContent())
    return PaintIconBitmap(dc, pictureFound ? placeholderBitmap.get() : defaultIcon_, x, y, *this);
  if (dc && selected && contentOnly) {
    RECT r = box;
    OffsetRect(&r, x, y);
    dc->InvertRect(&r);
  }
  return Element::SelPaint(dc, x, y);
}

void CCustomElement::OnHoverEnter() {
  Element::OnHoverEnter();
  CString title;
  GetAttribute("title", title);
  if (title.IsEmpty() || !owner) return;
  // Below the element, where the mouse came in.
  RECT r = box;
  ToAbsoluteRect(r);
  owner->ShowTooltip(r.left, r.bottom, title, 0);
}

void CCustomElement::OnHoverLeave() {
  Element::OnHoverLeave();
  if (owner) owner->HideTooltip(0);
}
