#pragma once

// The largest picture any decoder accepts: a header claiming more is refused before anything is
// allocated for its pixels.
constexpr long long kMaxPictureSide = 16384;
constexpr long long kMaxPicturePixels = 1LL << 28;

constexpr bool IsPictureSizeAllowed(long long width, long long height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}
