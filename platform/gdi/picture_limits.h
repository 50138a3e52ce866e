#pragma once

// The largest bitmap the drawing layer makes, and the largest side a decoder accepts.
constexpr long long kMaxPictureSide = 16384;
constexpr long long kMaxPicturePixels = 1LL << 28;

// Whether a decoder may make a picture of that size: each side 1 to kMaxPictureSide and its
// pixels, at 4 bytes each, within the budget Qt's image readers allocate at most
// (QImageReader::allocationLimit, 128 MiB unless the host changes it; without a limit there,
// kMaxPicturePixels). Every decoder asks before it allocates anything for the pixels.
bool IsPictureSizeAllowed(long long width, long long height);
