#pragma once
// PNG fixtures written with libpng at test time, and forged headers for hostile cases.
#include <cstdint>
#include <vector>

struct PngFixture {
  int width = 1;
  int height = 1;
  int colourType = 6;  // PNG_COLOR_TYPE_RGB_ALPHA
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<std::uint8_t> rows;     // packed rows as libpng takes them, top first
  std::vector<std::uint8_t> palette;  // r, g, b triples
  std::vector<std::uint8_t> alphas;   // tRNS entries of the palette
};

std::vector<std::uint8_t> WritePng(const PngFixture& image);
// A valid one-bit grey PNG of that size, all black: a few kilobytes for millions of pixels,
// written without holding its rows.
std::vector<std::uint8_t> BlankPng(std::uint32_t width, std::uint32_t height);
// A signature, an IHDR claiming the size, and IEND: no pixel data at all.
std::vector<std::uint8_t> ForgedPngHeader(std::uint32_t width, std::uint32_t height);
