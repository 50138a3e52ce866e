/*
 * Decides how large a picture may be, from one byte budget based on Qt's image reader limit. The
 * file limit is derived from that budget, and a size claimed by a header goes through the same
 * check as a decoded one.
 */
#include "platform/gdi/picture_limits.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include "platform/gdi/png_decoder.h"

namespace {

std::uint32_t BigEndian32(const BYTE* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

long long PictureBudgetBytes() {
  long long megabytes = QImageReader::allocationLimit();
  return megabytes > 0 ? megabytes << 20 : kMaxPicturePixels * 4;
}

}  // namespace

bool IsPictureSizeAllowed(long long width, long long height) {
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) return false;
  // The side checks come first and keep this product at 2^30 or less. With a budget of 128 MiB,
  // 5000 x 5000 needs 100,000,000 bytes and passes, while 6000 x 6000 needs 144,000,000 and does
  // not.
  return width * height * 4 <= PictureBudgetBytes();
}

std::uint64_t MaxPictureFileBytes() {
  return static_cast<std::uint64_t>(2 * PictureBudgetBytes()) + (std::uint64_t{1} << 20);
}

bool IsClaimedPictureSizeAllowed(const BYTE* data, size_t size) {
  if (!data || size == 0) return true;
  // The PNG header chunk comes first: width and height after the signature and its length and
  // type.
  if (IsPngSignature(data, size)) {
    // 24 bytes reach just past the height field, so both reads below stay inside the data.
    if (size < 24 || QByteArray::fromRawData(reinterpret_cast<const char*>(data) + 12, 4) != "IHDR")
      return true;
    return IsPictureSizeAllowed(BigEndian32(data + 16), BigEndian32(data + 20));
  }
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                             static_cast<qsizetype>(std::min<size_t>(size, 0x7FFFFFFF)));
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return true;
  QImageReader reader(&buffer);
  QSize claimed = reader.size();
  return !claimed.isValid() || IsPictureSizeAllowed(claimed.width(), claimed.height());
}
