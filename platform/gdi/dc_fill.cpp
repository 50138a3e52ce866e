// Fills, frames and raster operations of the device context.
#include <QPainter>
#include <climits>
#include <cstring>

#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/gdi/internal/dc_impl.h"
#include "platform/gdi/region.h"

namespace {

// Paints areas along two routes. Plain fills go through a QPainter opened by Impl::Begin, with the
// stored brush turned into a Qt brush by MakeBrush. Operations that mix new pixels with those
// already there skip the painter: they cut their area with Visible() and hand it to Apply, which
// works on the image's rows. Both routes report the touched area through Changed. FrameRect and
// InvertRect are built on FillRect and PatBlt, and BitBlt passes operations that read no source on
// to PatBlt.
bool HatchPixel(int style, int x, int y) {
  switch (style) {
    case HS_HORIZONTAL: return y == 7;
    case HS_VERTICAL: return x == 7;
    // Rows count downwards, so x == y falls to the right and x + y == 7 rises to the right.
    // Repeating the 8 x 8 tile joins the pieces into unbroken lines.
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 7 || y == 7;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    default: return false;
  }
}

// The pixels of a raster operation on opaque colours; alpha comes out opaque.
QRgb Combine(DWORD rop, QRgb source, QRgb dest) {
  QRgb result;
  switch (rop) {
    case SRCPAINT: result = source | dest; break;
    case SRCAND: result = source & dest; break;
    case SRCINVERT: result = source ^ dest; break;
    case NOTSRCCOPY: result = ~source; break;
    case DSTINVERT: result = ~dest; break;
    case PATINVERT: result = source ^ dest; break;
    case BLACKNESS: result = 0; break;
    case WHITENESS: result = 0xFFFFFF; break;
    default: result = source; break;
  }
  // XOR and NOT of opaque pixels clear the alpha byte, so it has to be put back: 0xFFFF0000 ^
  // 0xFF00FF00 is 0x00FFFF00, which becomes 0xFFFFFF00 here.
  return result | 0xFF000000u;
}

// Decides which operations BitBlt carries out itself. An operation missing from this list goes to
// PatBlt, which refuses those it does not know.
bool NeedsSource(DWORD rop) {
  return rop == SRCCOPY || rop == SRCPAINT || rop == SRCAND || rop == SRCINVERT ||
         rop == NOTSRCCOPY;
}

// Applies a raster operation to the pixels of the area that the region lets through; the source
// pixel of (x, y) is source(x - dx, y - dy), or none without a source.
void Apply(QImage& target, const QRegion& area, DWORD rop, const QImage* source, int dx, int dy) {
  // Nothing here checks bounds: the area must lie inside the target and, moved back by (dx, dy),
  // inside the source. Callers see to that by intersecting regions first.
  for (const QRect& r : area) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      // scanLine detaches a shared target before the first write, while constScanLine leaves the
      // source's data alone. BitBlt depends on this when both are the same bitmap.
      auto* row = reinterpret_cast<QRgb*>(target.scanLine(y));
      const QRgb* from =
          source ? reinterpret_cast<const QRgb*>(source->constScanLine(y - dy)) : nullptr;
      // A plain copy needs no per-pixel work, so each run moves as a block of four-byte pixels.
      // This branch dereferences from, so SRCCOPY must come with a source.
      if (rop == SRCCOPY) {
        std::memcpy(row + r.left(), from + (r.left() - dx), static_cast<size_t>(r.width()) * 4);
        continue;
      }
      for (int x = r.left(); x <= r.right(); ++x)
        row[x] = Combine(rop, from ? from[x - dx] : 0, row[x]);
    }
  }
}

}  // namespace

// A hatch takes its gaps from the background mode and colour at the time of the call, so the
// result must be made anew for each drawing and not kept across state changes. A null brush, or a
// pattern without an image, gives an empty QBrush, with which fillRect paints nothing.
QBrush CDC::Impl::MakeBrush(const BrushValue& brush) const {
  switch (brush.kind) {
    case BrushValue::kSolid: return QBrush(QColor::fromRgb(ToQRgb(brush.colour)));
    case BrushValue::kHatch: {
      QImage tile(8, 8, kBitmapFormat);
      QRgb gap = state.bkMode == OPAQUE ? ToQRgb(state.bkColour) : 0;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
          tile.setPixel(x, y, HatchPixel(brush.hatch, x, y) ? ToQRgb(brush.colour) : gap);
      return QBrush(tile);
    }
    case BrushValue::kPattern:
      if (brush.pattern && !brush.pattern->image.isNull()) return QBrush(brush.pattern->image);
      return QBrush();
    case BrushValue::kNull: return QBrush();
  }
  return QBrush();
}

void CDC::FillRect(const RECT* rect, CBrush* brush) {
  Impl& d = *impl_;
  if (!rect || !brush || !brush->IsValid()) return;
  QRect r = ToQRect(*rect);
  QPainter painter;
  if (r.isEmpty() || !d.Begin(painter)) return;
  painter.fillRect(r, d.MakeBrush(brush->Value()));
  d.Changed(r);
}

static void FillColour(CDC::Impl& d, const QRect& r, COLORREF colour) {
  QPainter painter;
  if (r.isEmpty() || !d.Begin(painter)) return;
  painter.fillRect(r, QColor::fromRgb(ToQRgb(colour)));
  d.Changed(r);
}

void CDC::FillSolidRect(const RECT* rect, COLORREF colour) {
  if (rect) FillColour(*impl_, ToQRect(*rect), colour);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF colour) {
  FillColour(*impl_, SizedRect(x, y, width, height), colour);
}

void CDC::FrameRect(const RECT* rect, CBrush* brush) {
  if (!rect || IsRectEmpty(rect)) return;
  const RECT& r = *rect;
  // The right and bottom edges are exclusive, hence the - 1: for 0 to 10 the last column is 9 to
  // 10. The corners are painted twice with the same brush.
  RECT sides[4] = {{r.left, r.top, r.right, r.top + 1},
                   {r.left, r.bottom - 1, r.right, r.bottom},
                   {r.left, r.top, r.left + 1, r.bottom},
                   {r.right - 1, r.top, r.right, r.bottom}};
  for (const RECT& side : sides) FillRect(&side, brush);
}

void CDC::InvertRect(const RECT* rect) {
  if (!rect) return;
  QRect r = ToQRect(*rect);
  if (!r.isEmpty()) PatBlt(r.x(), r.y(), r.width(), r.height(), DSTINVERT);
}

static BOOL FillArea(CDC::Impl& d, const QRegion& area, const BrushValue& brush) {
  QPainter painter;
  // Begin comes before the test for an empty area, so a context that can't be drawn into answers
  // FALSE even when there is nothing to fill.
  if (!d.Begin(painter)) return FALSE;
  if (area.isEmpty()) return TRUE;
  // The clip gives the fill its shape, as fillRect only covers the bounding rectangle. With a
  // clipping region selected the area must narrow the painter's clip; replacing it would let the
  // fill escape that region.
  painter.setClipRegion(area, d.state.clipped ? Qt::IntersectClip : Qt::ReplaceClip);
  painter.fillRect(area.boundingRect(), d.MakeBrush(brush));
  d.Changed(area.boundingRect());
  return TRUE;
}

BOOL CDC::FillRgn(CRgn* region, CBrush* brush) {
  if (!region || !region->IsValid() || !brush || !brush->IsValid()) return FALSE;
  return FillArea(*impl_, RegionOf(*region), brush->Value());
}

BOOL CDC::FrameRgn(CRgn* region, CBrush* brush, int width, int height) {
  if (!region || !region->IsValid() || !brush || !brush->IsValid() || width < 1 || height < 1)
    return FALSE;
  // The frame is what the region loses when shrunk by the frame's width and height.
  const QRegion& area = RegionOf(*region);
  // A pixel stays inside only if its neighbours width to the left and right and height above and
  // below are in the region too. For a 10 x 10 square with width 2 and height 1 the inner part is
  // 6 x 8, so the frame has 52 pixels. A region too narrow for two borders has no inner part and
  // is filled whole.
  QRegion inner = area.intersected(area.translated(width, 0))
                      .intersected(area.translated(-width, 0))
                      .intersected(area.translated(0, height))
                      .intersected(area.translated(0, -height));
  return FillArea(*impl_, area.subtracted(inner), brush->Value());
}

BOOL CDC::InvertRgn(CRgn* region) {
  Impl& d = *impl_;
  QImage* image = d.Image();
  if (!d.valid || !image || !region || !region->IsValid()) return FALSE;
  // No painter applies the clip here, so it is taken from Visible() before the pixels are touched.
  QRegion area = d.Visible().intersected(RegionOf(*region));
  Apply(*image, area, DSTINVERT, nullptr, 0, 0);
  d.Changed(area.boundingRect());
  return TRUE;
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
  Impl& d = *impl_;
  QImage* image = d.Image();
  if (!d.valid || !image) return FALSE;
  QRect r = SizedRect(x, y, width, height);
  if (r.isEmpty()) return TRUE;
  // PATCOPY simply paints, so the painter does the clipping. The operations below it must read or
  // overwrite pixels directly.
  if (rop == PATCOPY) {
    QPainter painter;
    if (!d.Begin(painter)) return FALSE;
    painter.fillRect(r, d.MakeBrush(d.state.brush));
    d.Changed(r);
    return TRUE;
  }
  if (rop != PATINVERT && rop != DSTINVERT && rop != BLACKNESS && rop != WHITENESS) return FALSE;
  QRegion area = d.Visible().intersected(r);
  QImage pattern;
  // The brush is first painted into an image of the target's size, so pattern and target share
  // coordinates and need no offset. Pixels the brush leaves untouched stay 0, and XOR with 0 keeps
  // the target's colour.
  if (rop == PATINVERT) {
    pattern = QImage(image->size(), kBitmapFormat);
    pattern.fill(0);
    QPainter painter(&pattern);
    painter.fillRect(area.boundingRect(), d.MakeBrush(d.state.brush));
  }
  Apply(*image, area, rop, rop == PATINVERT ? &pattern : nullptr, 0, 0);
  d.Changed(r);
  return TRUE;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
                 DWORD rop) {
  if (!NeedsSource(rop)) return PatBlt(x, y, width, height, rop);
  Impl& d = *impl_;
  QImage* image = d.Image();
  if (!d.valid || !image || !source || !source->IsValid() || !source->impl_->Image())
    return FALSE;
  QRect r = SizedRect(x, y, width, height);
  if (r.isEmpty()) return TRUE;
  // The difference of two ints can overflow an int, so it is taken in 64 bits and narrowed only
  // after the range check.
  long long dx64 = static_cast<long long>(x) - sourceX;
  long long dy64 = static_cast<long long>(y) - sourceY;
  if (dx64 < INT_MIN / 2 || dx64 > INT_MAX / 2 || dy64 < INT_MIN / 2 || dy64 > INT_MAX / 2)
    return TRUE;  // no source pixel can fall on the target
  int dx = static_cast<int>(dx64);
  int dy = static_cast<int>(dy64);
  // Only the pixels whose source exists. The shared copy detaches when the target is written, so
  // a blit within one bitmap reads the pixels as they were.
  QImage from = *source->impl_->Image();
  // With x = 50 and sourceX = 10, dx is 40: a source 100 pixels wide covers target columns 40 to
  // 139, and column 50 reads source column 10. Target pixels outside that range are left as they
  // are.
  QRegion area = d.Visible().intersected(r).intersected(QRegion(from.rect().translated(dx, dy)));
  Apply(*image, area, rop, &from, dx, dy);
  d.Changed(r);
  return TRUE;
}
