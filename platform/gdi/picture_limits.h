#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/windows_types.h"

// The largest bitmap the drawing layer makes, and the largest side a decoder accepts.
constexpr long long kMaxPictureSide = 16384;
constexpr long long kMaxPicturePixels = 1LL << 28;

// Whether a decoder may make a picture of that size: each side 1 to kMaxPictureSide and its
// pixels, at 4 bytes each, within the budget Qt's image readers allocate at most
// (QImageReader::allocationLimit, 128 MiB unless the host changes it; without a limit there,
// kMaxPicturePixels). Every decoder asks before it allocates anything for the pixels.
bool IsPictureSizeAllowed(long long width, long long height);
// The largest picture file read: twice the budget's bytes (a picture within it, stored raw at
// up to 8 bytes a pixel) and a megabyte of headers and metadata.
std::uint64_t MaxPictureFileBytes();
// Whether the size the first bytes of a picture file claim is allowed; true when they claim
// none that can be read (the decoder then decides).
bool IsClaimedPictureSizeAllowed(const BYTE* data, size_t size);
