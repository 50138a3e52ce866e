#include "platform/gdi/picture_limits.h"

#include <QImageReader>

bool IsPictureSizeAllowed(long long width, long long height) {
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) return false;
  long long megabytes = QImageReader::allocationLimit();
  long long budget = megabytes > 0 ? megabytes << 20 : kMaxPicturePixels * 4;
  return width * height * 4 <= budget;
}
