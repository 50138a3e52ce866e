/*
 * Loads pictures from raw file bytes or takes them over from a bitmap, then draws parts of them
 * onto a device context. Both factories end in the OlePicture constructor, which holds shared
 * pixels and derives a HIMETRIC size once. Loading runs its checks in order, from format and
 * completeness through claimed size to decoded size, and stops at the first that fails. Render
 * converts a HIMETRIC source rectangle back to pixels using those same stored sizes.
 */
#include "platform/gdi/ole_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPainter>
#include <cstdlib>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/internal/dc_impl.h"
#include "platform/gdi/internal/qt_handles.h"
#include "platform/gdi/picture_completeness.h"
#include "platform/gdi/picture_limits.h"

namespace {

constexpr int kHimetricPerInch = 2540;
constexpr int kBasePixelsPerInch = 96;

bool IsLoaderFormat(const QByteArray& format) {
  return format == "bmp" || format == "gif" || format == "jpeg" || format == "ico";
}

}  // namespace

// pixels_ must be set before the sizes are worked out, because PixelWidth and PixelHeight read it.
// 48 pixels give 48 * 2540 / 96 = 1270 units. Without pixels both sizes are 0 and Render refuses
// to draw.
OlePicture::OlePicture(std::shared_ptr<BitmapData> pixels) : pixels_(std::move(pixels)) {
  himetricWidth_ = MulDiv(PixelWidth(), kHimetricPerInch, kBasePixelsPerInch);
  himetricHeight_ = MulDiv(PixelHeight(), kHimetricPerInch, kBasePixelsPerInch);
}

OlePicture::~OlePicture() = default;

int OlePicture::PixelWidth() const { return pixels_ ? pixels_->image.width() : 0; }
int OlePicture::PixelHeight() const { return pixels_ ? pixels_->image.height() : 0; }

BOOL OlePicture::Render(CDC* dc, int x, int y, int cx, int cy, LONG xSrc, LONG ySrc, LONG cxSrc,
                        LONG cySrc, const RECT*) {
  // The stored sizes are divisors in the conversions below, so a zero one has to be turned away
  // here.
  if (!dc || !pixels_ || cx == 0 || cy == 0 || himetricWidth_ <= 0 || himetricHeight_ <= 0)
    return FALSE;
  // From HIMETRIC, y up from the bottom, to pixels from the top.
  bool flip = cySrc > 0;
  // For a height of 2540, ySrc 2540 with cySrc -2540 gives top 0 and no flip, while ySrc 0 with
  // cySrc 2540 gives the same top with a flip.
  long long top = flip ? static_cast<long long>(himetricHeight_) - ySrc - cySrc
                       : static_cast<long long>(himetricHeight_) - ySrc;
  long long height = std::llabs(static_cast<long long>(cySrc));
  int pw = PixelWidth(), ph = PixelHeight();
  QRect source(MulDiv(xSrc, pw, himetricWidth_), MulDiv(static_cast<int>(top), ph, himetricHeight_),
               MulDiv(std::abs(cxSrc), pw, himetricWidth_),
               MulDiv(static_cast<int>(height), ph, himetricHeight_));
  source = source.intersected(pixels_->image.rect());
  if (source.isEmpty()) return FALSE;
  CDC::Impl& d = *dc->GetHandle();
  QPainter painter;
  if (!d.Begin(painter)) return FALSE;
  QImage picture = pixels_->image.copy(source);
  if (flip) picture = picture.mirrored(false, true);
  if (cxSrc < 0) picture = picture.mirrored(true, false);
  // A QRect made from two corners includes both: x 10 with cx 5 spans 10 to 15, six pixels wide.
  // Setting the size again brings it back to 5. The signs of cx and cy move the target but do not
  // mirror the picture.
  QRect target = QRect(QPoint(x, y), QPoint(x + cx, y + cy)).normalized();
  target.setSize(QSize(std::abs(cx), std::abs(cy)));
  if (target.size() != picture.size()) painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, picture);
  d.Changed(target);
  return TRUE;
}

std::unique_ptr<OlePicture> OleLoadPicture(const BYTE* data, size_t size) {
  if (!data || size == 0 || size > 0x7FFFFFFF) return nullptr;
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                             static_cast<qsizetype>(size));
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return nullptr;
  QByteArray format = QImageReader::imageFormat(&buffer);
  if (!IsLoaderFormat(format)) return nullptr;
  if (!IsPictureDataComplete(format.toStdString(), data, size)) return nullptr;
  // The reader starts at the buffer's position, so it is put back to the start after the format
  // detection.
  buffer.seek(0);
  QImageReader reader(&buffer, format);
  reader.setDecideFormatFromContent(false);
  // The header's claim is checked before the reader allocates anything.
  QSize claimed = reader.size();
  if (claimed.isValid() && !IsPictureSizeAllowed(claimed.width(), claimed.height())) return nullptr;
  auto pixels = std::make_shared<BitmapData>();
  // The decoded size is checked again because a header that reports no valid size passes the check
  // above.
  if (!reader.read(&pixels->image) ||
      !IsPictureSizeAllowed(pixels->image.width(), pixels->image.height()))
    return nullptr;
  // In place where the reader's format has the bitmap's depth (32-bit colour), so the picture's
  // pixels are held once.
  pixels->image.convertTo(kBitmapFormat);
  if (pixels->image.isNull() || pixels->image.format() != kBitmapFormat) return nullptr;
  return std::make_unique<OlePicture>(std::move(pixels));
}

std::unique_ptr<OlePicture> OleCreatePictureIndirect(CBitmap* bitmap) {
  if (!bitmap || !bitmap->IsValid()) return nullptr;
  // The pixels are taken before the bitmap lets go of them, so this reference keeps them alive.
  std::shared_ptr<BitmapData> pixels = bitmap->GetHandle();
  bitmap->DeleteObject();
  return std::make_unique<OlePicture>(std::move(pixels));
}
