#pragma once
#include <cstddef>
#include <vector>

#include "platform/windows_types.h"

// Copies at most count bytes of the caller's data into out and answers how many it copied.
using PngReadFunction = size_t (*)(void* context, BYTE* out, size_t count);

// A decoded PNG: rows from the top, each pixel 0xAARRGGBB with straight (not premultiplied)
// alpha, so in memory the bytes blue, green, red, alpha.
struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<DWORD> pixels;
};

bool IsPngSignature(const BYTE* data, size_t size);

// Decodes a PNG through libpng from the read function: grey, palettes, low bit depths and
// transparency chunks become 8-bit colour with alpha, 16-bit samples are reduced to 8, interlaced
// images are handled. False for data that is not a PNG, is cut short or corrupt, or whose header
// claims a size beyond the picture limits (refused before any pixel is allocated).
bool DecodePng(PngReadFunction read, void* context, PngImage* image);
