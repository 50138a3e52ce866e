/*
 * Holds a bitmap's pixels in a shared QImage and converts between its pixel format and COLORREF.
 * Both public creation calls go through Create, and the pixels live until the last holder of the
 * handle lets go.
 */
#include "platform/gdi/bitmap.h"

#include "platform/gdi/internal/qt_handles.h"
#include "platform/gdi/picture_limits.h"

CBitmap::CBitmap() = default;
CBitmap::~CBitmap() = default;

std::shared_ptr<BitmapData> BitmapDataOf(const CBitmap& bitmap) { return bitmap.GetHandle(); }

BOOL CBitmap::Create(int width, int height, DWORD fill) {
  // The old pixels are dropped first, so a failed call leaves the bitmap empty rather than
  // unchanged.
  data_.reset();
  // A bitmap of more pixels than the largest picture is never needed; refusing it keeps a
  // document that asks for a huge box from allocating without bound.
  if (width < 1 || height < 1 ||
      static_cast<long long>(width) * height > kMaxPicturePixels)
    return FALSE;
  QImage image(width, height, kBitmapFormat);
  if (image.isNull()) return FALSE;
  image.fill(fill);
  data_ = std::make_shared<BitmapData>();
  data_->image = std::move(image);
  return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) {
  return Create(width, height, 0xFF000000u);
}

BOOL CBitmap::CreateDIBSection(int width, int height) { return Create(width, height, 0); }

DWORD* CBitmap::GetDIBRow(int y) {
  if (!data_ || y < 0 || y >= data_->image.height()) return nullptr;
  // The row pointer lasts only while this image does; creating again or deleting can free it.
  return reinterpret_cast<DWORD*>(data_->image.scanLine(y));
}

int CBitmap::GetBitmap(BITMAP* info) const {
  if (!data_ || !info) return 0;
  info->bmType = 0;
  info->bmWidth = data_->image.width();
  info->bmHeight = data_->image.height();
  info->bmWidthBytes = static_cast<LONG>(data_->image.bytesPerLine());
  info->bmPlanes = 1;
  info->bmBitsPixel = 32;
  // No pixel pointer is given here; rows are reached through GetDIBRow.
  info->bmBits = nullptr;
  return static_cast<int>(sizeof(BITMAP));
}

int CBitmap::Width() const { return data_ ? data_->image.width() : 0; }
int CBitmap::Height() const { return data_ ? data_->image.height() : 0; }

BOOL CBitmap::DeleteObject() {
  if (!data_) return FALSE;
  data_.reset();
  return TRUE;
}

QRgb ToQRgb(COLORREF colour) {
  // COLORREF keeps red in the low byte, QRgb keeps blue there: 0x00FF8040 becomes 0xFF4080FF, with
  // full alpha.
  return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

COLORREF FromPixel(QRgb pixel) {
  // The colour must be divided by alpha first: red stored as 0x40 at half alpha comes back as
  // about 0x80.
  QRgb plain = qUnpremultiply(pixel);
  return static_cast<COLORREF>(qRed(plain)) | (static_cast<COLORREF>(qGreen(plain)) << 8) |
         (static_cast<COLORREF>(qBlue(plain)) << 16);
}
