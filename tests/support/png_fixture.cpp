/*
 * Builds PNG byte streams in memory by two paths. WritePng hands the caller's rows to libpng,
 * whose write callback appends to a vector. BlankPng and ForgedPngHeader put chunks together by
 * hand through Header and PutChunk, so an image size can be claimed or compressed without its
 * pixels ever being held.
 */
#include "tests/support/png_fixture.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>

namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void Flush(png_structp) {}

// Only trivially destructible locals here: libpng may longjmp back.
bool Encode(png_structp png, png_infop info, const PngFixture* image, png_bytepp rows) {
  // A libpng error jumps back here with a nonzero value, so any failure in the calls below ends as
  // false.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, image->width, image->height, image->bitDepth, image->colourType,
               image->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // libpng counts palette entries, not bytes: 12 bytes make 4 colours.
  if (!image->palette.empty())
    png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(image->palette.data()),
                 static_cast<int>(image->palette.size() / 3));
  if (!image->alphas.empty())
    png_set_tRNS(png, info, image->alphas.data(), static_cast<int>(image->alphas.size()), nullptr);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

// Appends one chunk: big-endian data length, four-letter type, data, checksum. The CRC covers the
// type and the data but not the length, so start is taken after the length is written.
void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  auto be32 = [&](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  be32(static_cast<std::uint32_t>(data.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  be32(static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

std::vector<std::uint8_t> Header(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth,
                                  std::uint8_t colourType) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<std::uint8_t> ihdr;
  for (std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) ihdr.push_back(static_cast<std::uint8_t>(v >> shift));
  // After the two sizes come depth, colour type and three zeros (compression, filter, no
  // interlacing), 13 bytes in all.
  ihdr.insert(ihdr.end(), {bitDepth, colourType, 0, 0, 0});
  PutChunk(out, "IHDR", ihdr);
  return out;
}

}  // namespace

std::vector<std::uint8_t> WritePng(const PngFixture& image) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, Append, Flush);
  std::vector<png_bytep> rows(static_cast<size_t>(image.height));
  // The row stride comes from the buffer, not from the width: 32 bytes for a height of 2 give 16
  // per row. The height must be above zero.
  size_t rowBytes = image.rows.size() / static_cast<size_t>(image.height);
  for (int y = 0; y < image.height; ++y)
    rows[static_cast<size_t>(y)] = const_cast<png_bytep>(image.rows.data()) + y * rowBytes;
  // Clearing drops the bytes written before an error, so an empty result means failure.
  if (!Encode(png, info, &image, rows.data())) out.clear();
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<std::uint8_t> BlankPng(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> out = Header(width, height, 1, 0);
  // Each row is a filter byte and (width + 7) / 8 zero bytes.
  std::vector<std::uint8_t> row(1 + (width + 7) / 8, 0);
  std::vector<std::uint8_t> compressed;
  std::vector<std::uint8_t> piece(1 << 16);
  z_stream z{};
  deflateInit(&z, Z_BEST_COMPRESSION);
  // One round more than there are rows: the extra one has no input and finishes the zlib stream.
  // For height 2, rounds 0 and 1 feed rows and round 2 finishes.
  for (std::uint32_t y = 0; y <= height; ++y) {
    bool last = y == height;
    z.next_in = last ? nullptr : row.data();
    z.avail_in = last ? 0 : static_cast<uInt>(row.size());
    // A full output piece may mean deflate has more to give, so it is called again until space is
    // left over.
    do {
      z.next_out = piece.data();
      z.avail_out = static_cast<uInt>(piece.size());
      deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      compressed.insert(compressed.end(), piece.data(), z.next_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  PutChunk(out, "IDAT", compressed);
  PutChunk(out, "IEND", {});
  return out;
}

// The checksums are correct, so a reader gets as far as judging the claimed size.
std::vector<std::uint8_t> ForgedPngHeader(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> out = Header(width, height, 8, 6);
  PutChunk(out, "IEND", {});
  return out;
}
