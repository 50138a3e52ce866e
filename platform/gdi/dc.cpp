#include "platform/gdi/dc.h"

#include <algorithm>
#include <limits>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/font_source.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/gdi/internal/dc_impl.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/region.h"
#include "platform/gdi/screen.h"
#include "platform/gdi/window_surface.h"

namespace {

// An empty region has to be told apart first, because it is neither simple nor complex.
int RegionKind(const QRegion& region) {
  if (region.isEmpty()) return NULLREGION;
  return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

QRect ToQRect(const RECT& rect) {
  // Reversed edges count as empty; they are not swapped.
  if (rect.right <= rect.left || rect.bottom <= rect.top) return QRect();
  // Extents beyond what an int holds cannot reach any pixel anyway.
  auto extent = [](LONG from, LONG to) {
    // The difference is taken in 64 bits: from -2000000000 to 2000000000 is 4000000000, which is
    // cut to 2147483647.
    return static_cast<int>(std::min<long long>(static_cast<long long>(to) - from,
                                                std::numeric_limits<int>::max()));
  };
  return QRect(rect.left, rect.top, extent(rect.left, rect.right), extent(rect.top, rect.bottom));
}

QRect SizedRect(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return QRect();
  auto end = [](int start, int size) {
    // The far edge is what can overflow here: a start of 2147483600 with a size of 100 stops at
    // 2147483647.
    long long e = static_cast<long long>(start) + size;
    return static_cast<int>(std::min<long long>(e, std::numeric_limits<int>::max()));
  };
  return ToQRect(RECT{x, y, end(x, width), end(y, height)});
}

QRegion CDC::Impl::Visible() const {
  QImage* image = Image();
  if (!image) return QRegion();
  QRegion bounds(image->rect());
  // A clip may reach past the image, so it is cut to the image's bounds. Without an image nothing
  // is visible.
  return state.clipped ? bounds.intersected(state.clip) : bounds;
}

bool CDC::Impl::Begin(QPainter& painter) {
  QImage* image = Image();
  // On false the painter is not active and the caller must not draw. On true it stays active on
  // the image, with the clip set.
  if (!valid || !image || !painter.begin(image)) return false;
  if (state.clipped) painter.setClipRegion(state.clip);
  return true;
}

CDC::CDC() : impl_(std::make_unique<Impl>()) {}

CDC::~CDC() = default;

BOOL CDC::CreateCompatibleDC(CDC* dc) {
  Impl fresh;
  fresh.valid = true;
  fresh.memory = true;
  // Without a valid source context the resolution is the screen's. The new state is built aside
  // and moved in last, so dc may even be this context.
  fresh.dpiX = dc && dc->IsValid() ? dc->impl_->dpiX : GetScreenPixelsPerInch();
  fresh.dpiY = dc && dc->IsValid() ? dc->impl_->dpiY : GetScreenPixelsPerInch();
  fresh.state.target = std::make_shared<BitmapData>();
  // Gives the context something to draw into before a bitmap is selected: one opaque black pixel.
  fresh.state.target->image = QImage(1, 1, kBitmapFormat);
  fresh.state.target->image.fill(0xFF000000u);
  *impl_ = std::move(fresh);
  return TRUE;
}

BOOL CDC::DeleteDC() {
  if (!impl_->valid) return FALSE;
  *impl_ = Impl();
  return TRUE;
}

bool CDC::IsValid() const { return impl_->valid; }

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  Impl& d = *impl_;
  // Only memory contexts take a bitmap. Null is returned on refusal, but also when no bitmap was
  // selected before, so it does not by itself mean failure.
  if (!d.valid || !d.memory) return nullptr;
  if (bitmap && !bitmap->IsValid()) return nullptr;
  CBitmap* previous = d.state.bitmap;
  if (bitmap) {
    // The pixels are shared, not copied: drawing shows in the bitmap, and they outlive a
    // DeleteObject on it. Null goes back to a fresh black pixel.
    d.state.target = bitmap->GetHandle();
  } else {
    d.state.target = std::make_shared<BitmapData>();
    d.state.target->image = QImage(1, 1, kBitmapFormat);
    d.state.target->image.fill(0xFF000000u);
  }
  d.state.bitmap = bitmap;
  return previous;
}

CFont* CDC::SelectObject(CFont* font) {
  Impl& d = *impl_;
  if (!d.valid || (font && !font->IsValid())) return nullptr;
  CFont* previous = d.state.fontObject;
  // The request is copied, so deleting or changing the font later does not alter what this context
  // uses. Null selects the default font.
  d.state.font = font ? font->Request() : DefaultLogFont();
  d.state.fontObject = font;
  return previous;
}

CPen* CDC::SelectObject(CPen* pen) {
  Impl& d = *impl_;
  if (!d.valid || (pen && !pen->IsValid())) return nullptr;
  CPen* previous = d.state.penObject;
  d.state.pen = pen ? pen->Value() : PenValue();
  d.state.penObject = pen;
  return previous;
}

CBrush* CDC::SelectObject(CBrush* brush) {
  Impl& d = *impl_;
  if (!d.valid || (brush && !brush->IsValid())) return nullptr;
  CBrush* previous = d.state.brushObject;
  d.state.brush = brush ? brush->Value() : BrushValue();
  d.state.brushObject = brush;
  return previous;
}

BOOL CDC::SelectStockObject(int index) {
  DcState& s = impl_->state;
  if (!impl_->valid) return FALSE;
  switch (index) {
    case WHITE_BRUSH: s.brush = BrushValue{BrushValue::kSolid, 0xFFFFFF, 0, nullptr}; break;
    case BLACK_BRUSH: s.brush = BrushValue{BrushValue::kSolid, 0, 0, nullptr}; break;
    case NULL_BRUSH: s.brush = BrushValue{BrushValue::kNull, 0, 0, nullptr}; break;
    case WHITE_PEN: s.pen = PenValue{PS_SOLID, 1, 0xFFFFFF}; break;
    case BLACK_PEN: s.pen = PenValue{PS_SOLID, 1, 0}; break;
    case NULL_PEN: s.pen = PenValue{PS_NULL, 1, 0}; break;
    default: return FALSE;
  }
  // The stock brushes have lower indexes than the stock pens. Clearing the pointer makes the next
  // SelectObject return null instead of an object that is no longer in use.
  if (index <= NULL_BRUSH) s.brushObject = nullptr;
  else s.penObject = nullptr;
  return TRUE;
}

LOGFONT CDC::GetCurrentFont() const { return impl_->state.font; }

int CDC::SaveDC() {
  if (!impl_->valid) return 0;
  impl_->saved.push_back(impl_->state);
  // The number returned is the depth of the stack, so the first save is level 1.
  return static_cast<int>(impl_->saved.size());
}

BOOL CDC::RestoreDC(int saved) {
  Impl& d = *impl_;
  int count = static_cast<int>(d.saved.size());
  // Negative counts back from the newest save and positive is an absolute level: with three saves,
  // -1 picks index 2 and 1 picks index 0. Zero becomes -1 and is refused.
  int index = saved < 0 ? count + saved : saved - 1;
  if (!d.valid || index < 0 || index >= count) return FALSE;
  // Copied out first, because the resize removes this entry along with every later save.
  DcState restored = d.saved[static_cast<size_t>(index)];
  d.saved.resize(static_cast<size_t>(index));
  // A window context keeps drawing into its window.
  if (!d.memory) restored.target = d.state.target;
  d.state = std::move(restored);
  return TRUE;
}

COLORREF CDC::SetTextColor(COLORREF colour) {
  COLORREF previous = impl_->state.textColour;
  // The top byte is dropped, leaving 0x00BBGGRR.
  impl_->state.textColour = colour & 0x00FFFFFF;
  return previous;
}
COLORREF CDC::GetTextColor() const { return impl_->state.textColour; }

COLORREF CDC::SetBkColor(COLORREF colour) {
  COLORREF previous = impl_->state.bkColour;
  impl_->state.bkColour = colour & 0x00FFFFFF;
  return previous;
}
COLORREF CDC::GetBkColor() const { return impl_->state.bkColour; }

int CDC::SetBkMode(int mode) {
  // An unknown mode changes nothing and returns 0.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  int previous = impl_->state.bkMode;
  impl_->state.bkMode = mode;
  return previous;
}
int CDC::GetBkMode() const { return impl_->state.bkMode; }

UINT CDC::SetTextAlign(UINT align) {
  UINT previous = impl_->state.textAlign;
  impl_->state.textAlign = align;
  return previous;
}
UINT CDC::GetTextAlign() const { return impl_->state.textAlign; }

int CDC::GetDeviceCaps(int index) const {
  const Impl& d = *impl_;
  if (!d.valid) return 0;
  QImage* image = d.Image();
  switch (index) {
    case LOGPIXELSX: return d.dpiX;
    case LOGPIXELSY: return d.dpiY;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    // The size is that of the current target, so it changes with the selected bitmap.
    case HORZRES: return image ? image->width() : 0;
    case VERTRES: return image ? image->height() : 0;
    default: return 0;
  }
}

void CDC::SetPixelsPerInch(int x, int y) {
  // Each axis is set on its own; a value of 0 or less leaves that axis as it was.
  if (x > 0) impl_->dpiX = x;
  if (y > 0) impl_->dpiY = y;
}

int CDC::SelectClipRgn(CRgn* region) {
  DcState& s = impl_->state;
  if (!impl_->valid) return ERROR;
  if (!region) {
    // The flag separates no clip from an empty one: a null region lifts the clip, while a valid
    // empty region hides everything.
    s.clipped = false;
    s.clip = QRegion();
    return SIMPLEREGION;
  }
  if (!region->IsValid()) return ERROR;
  s.clipped = true;
  s.clip = RegionOf(*region);
  return RegionKind(s.clip);
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
  DcState& s = impl_->state;
  if (!impl_->valid) return ERROR;
  QRegion rect(ToQRect(RECT{left, top, right, bottom}));
  // The first rectangle becomes the clip itself; later ones can only shrink it. An empty rectangle
  // leaves nothing visible.
  s.clip = s.clipped ? s.clip.intersected(rect) : rect;
  s.clipped = true;
  return RegionKind(s.clip);
}

int CDC::IntersectClipRect(const RECT* rect) {
  if (!rect) return ERROR;
  return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom);
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom) {
  Impl& d = *impl_;
  if (!d.valid) return ERROR;
  // Without a clip there is no region to cut from, so the visible area serves as the start, which
  // also bounds the new clip to the image.
  QRegion base = d.Visible();
  d.state.clip = base.subtracted(QRegion(ToQRect(RECT{left, top, right, bottom})));
  d.state.clipped = true;
  return RegionKind(d.state.clip);
}

int CDC::GetClipBox(RECT* rect) const {
  if (!rect || !impl_->valid) return ERROR;
  QRegion visible = impl_->Visible();
  // QRect's right and bottom are the last pixels inside, while a RECT ends one past them: ten
  // pixels from 0 have right() 9 and a RECT right of 10.
  QRect box = visible.boundingRect();
  *rect = box.isEmpty() ? RECT{} : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
  return RegionKind(visible);
}

COLORREF CDC::GetPixel(int x, int y) const {
  const Impl& d = *impl_;
  QImage* image = d.Image();
  if (!d.valid || !image || !image->rect().contains(x, y)) return CLR_INVALID;
  // A point hidden by the clip answers like one outside the image, for reading as for writing.
  if (d.state.clipped && !d.state.clip.contains(QPoint(x, y))) return CLR_INVALID;
  return FromPixel(image->pixel(x, y));
}

COLORREF CDC::SetPixel(int x, int y, COLORREF colour) {
  Impl& d = *impl_;
  QImage* image = d.Image();
  if (!d.valid || !image || !image->rect().contains(x, y)) return CLR_INVALID;
  if (d.state.clipped && !d.state.clip.contains(QPoint(x, y))) return CLR_INVALID;
  // ToQRgb sets full alpha, so the written pixel is opaque whatever was there before.
  image->setPixel(x, y, ToQRgb(colour));
  d.Changed(QRect(x, y, 1, 1));
  return colour & 0x00FFFFFF;
}

CWindowDC::CWindowDC(WindowSurface* surface) {
  if (!surface) return;
  Impl& d = *GetHandle();
  d.valid = true;
  // The surface is held by a plain pointer that the destructor uses, so it must outlive this
  // context. With a null surface this setup is skipped.
  d.surface = surface;
  d.dpiX = d.dpiY = GetScreenPixelsPerInch();
  d.state.target = surface->GetHandle();
}

CWindowDC::~CWindowDC() {
  Impl& d = *GetHandle();
  // The surface is told once, with the bounding rectangle of the changes, and only if it still has
  // the image that was drawn into. A surface that has since taken another image gets no notice for
  // the old one.
  if (d.surface && !d.changed.isEmpty() && d.state.target == d.surface->GetHandle()) {
    QRect r = d.changed;
    d.surface->NotifyChanged(RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
  }
}
