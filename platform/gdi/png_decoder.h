#pragma once
#include <cstddef>

#include "platform/windows_types.h"

class CBitmap;

// Copies at most count bytes of the caller's data into out and answers how many it copied.
using PngReadFunction = size_t (*)(void* context, BYTE* out, size_t count);

bool IsPngSignature(const BYTE* data, size_t size);

// Decodes a PNG through libpng from the read function straight into the rows of a new bitmap
// (premultiplied, as a bitmap holds its pixels): grey, palettes, low bit depths and
// transparency chunks become 8-bit colour with alpha, 16-bit samples are reduced to 8,
// interlaced images are handled. False, with the bitmap empty, for data that is not a PNG, is
// cut short or corrupt, or whose header claims a size beyond the picture limits (refused
// before any pixel is allocated).
bool DecodePng(PngReadFunction read, void* context, CBitmap* bitmap);
