/*
 * Decodes a PNG through libpng directly into a bitmap's rows, then premultiplies them in place.
 * DecodePng checks the signature, has ReadHeader validate the size and set up the pixel
 * conversions, creates the bitmap, and lets ReadRows fill it. Data arrives through the caller's
 * function, wrapped in a ReadSource that libpng hands back to ReadData. Errors jump to the setjmp
 * in whichever of the two helpers is running, which then answers false.
 */
#include "platform/gdi/png_decoder.h"

#include <png.h>

#include <csetjmp>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/picture_limits.h"

namespace {

struct ReadSource {
  PngReadFunction read;
  void* context;
};

void ReadData(png_structp png, png_bytep out, png_size_t count) {
  auto* source = static_cast<ReadSource*>(png_get_io_ptr(png));
  // A short read is an error: libpng would otherwise decode whatever the buffer held.
  if (source->read(source->context, out, count) != count) png_error(png, "data cut short");
}

void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Adding 127 before the division rounds to the nearest value: 0x80FF0000 has red 255 and alpha
// 128, so (255 * 128 + 127) / 255 = 128 and the result is 0x80800000.
DWORD Premultiply(DWORD pixel) {
  DWORD a = pixel >> 24;
  if (a == 0xFF) return pixel;
  if (a == 0) return 0;
  auto channel = [a](DWORD c) { return (c * a + 127) / 255; };
  return (a << 24) | (channel((pixel >> 16) & 0xFF) << 16) | (channel((pixel >> 8) & 0xFF) << 8) |
         channel(pixel & 0xFF);
}
void OnWarning(png_structp, png_const_charp) {}

struct Header {
  png_uint_32 width;
  png_uint_32 height;
  size_t rowBytes;
};

// The functions holding a setjmp frame have only trivially destructible locals, so libpng's
// longjmp never skips a destructor.
bool ReadHeader(png_structp png, png_infop info, Header* header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  png_uint_32 width = png_get_image_width(png, info);
  png_uint_32 height = png_get_image_height(png, info);
  if (!IsPictureSizeAllowed(width, height)) return false;
  int colourType = png_get_color_type(png, info);
  int bitDepth = png_get_bit_depth(png, info);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (transparency) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_strip_16(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  // Blue first and alpha last in memory reads as 0xAARRGGBB in a little-endian DWORD, the layout
  // Premultiply takes apart.
  png_set_bgr(png);
  // Images without any alpha get an opaque fourth byte, so each pixel fills one DWORD.
  if (!(colourType & PNG_COLOR_MASK_ALPHA) && !transparency)
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) png_set_interlace_handling(png);
  // The row size read below counts the conversions only after this update, so they must all be
  // requested before it.
  png_read_update_info(png, info);
  header->width = width;
  header->height = height;
  header->rowBytes = png_get_rowbytes(png, info);
  return true;
}

bool ReadRows(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  // Reading on to the end makes data that is cut short after the last row fail too.
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

bool IsPngSignature(const BYTE* data, size_t size) {
  return data && size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

bool DecodePng(PngReadFunction read, void* context, CBitmap* bitmap) {
  if (!read || !bitmap) return false;
  // Emptied before the first read, so the early failures below also leave no old picture behind.
  bitmap->DeleteObject();
  BYTE signature[8];
  if (read(context, signature, 8) != 8 || !IsPngSignature(signature, 8)) return false;
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  ReadSource source{read, context};
  png_set_read_fn(png, &source, ReadData);
  // The signature has already been consumed from the source, so libpng must not expect it again.
  png_set_sig_bytes(png, 8);
  png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);

  bool ok = false;
  Header header{};
  // libpng writes whole rows through bare pointers, so a row must be exactly four bytes per pixel
  // before it is given the bitmap's memory.
  if (ReadHeader(png, info, &header) && header.rowBytes == size_t{header.width} * 4 &&
      bitmap->CreateDIBSection(static_cast<int>(header.width), static_cast<int>(header.height))) {
    std::vector<png_bytep> rows(header.height);
    for (png_uint_32 y = 0; y < header.height; ++y)
      rows[y] = reinterpret_cast<png_bytep>(bitmap->GetDIBRow(static_cast<int>(y)));
    ok = ReadRows(png, info, rows.data());
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) {
    // Rows decoded before the failure are thrown away with the bitmap.
    bitmap->DeleteObject();
    return false;
  }
  // libpng gives straight alpha; the bitmap holds premultiplied pixels.
  for (png_uint_32 y = 0; y < header.height; ++y) {
    DWORD* row = bitmap->GetDIBRow(static_cast<int>(y));
    for (png_uint_32 x = 0; x < header.width; ++x) row[x] = Premultiply(row[x]);
  }
  return true;
}
