#include "platform/gdi/picture_completeness.h"

#include <cstdint>

namespace {

std::uint32_t Le16(const BYTE* p) { return p[0] | (p[1] << 8); }
std::uint32_t Le32(const BYTE* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The pixel data an uncompressed bitmap needs after its header, or its stated image size.
bool BmpComplete(const BYTE* data, size_t size) {
  if (size < 26) return false;
  std::uint64_t offset = Le32(data + 10);
  std::uint32_t header = Le32(data + 14);
  std::int64_t width, height;
  std::uint32_t bits, compression = 0, imageSize = 0;
  if (header == 12) {
    width = Le16(data + 18);
    height = Le16(data + 20);
    bits = Le16(data + 24);
  } else {
    if (size < 38) return false;
    width = static_cast<std::int32_t>(Le32(data + 18));
    height = static_cast<std::int32_t>(Le32(data + 22));
    bits = Le16(data + 28);
    compression = Le32(data + 30);
    imageSize = Le32(data + 34);
  }
  if (height < 0) height = -height;
  if (width < 0) return false;
  std::uint64_t needed;
  if (compression == 0 || compression == 3) {  // plain or bit fields
    std::uint64_t row = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
    needed = row * static_cast<std::uint64_t>(height);
  } else {
    needed = imageSize;
  }
  return offset + needed <= size;
}

// Walks the blocks: every sub-block chain must end before the data does. A file that stops at a
// block boundary after an image counts as whole (some writers leave out the trailer).
bool GifComplete(const BYTE* data, size_t size) {
  if (size < 13) return false;
  size_t pos = 13;
  if (data[10] & 0x80) pos += 3u << ((data[10] & 7) + 1);
  bool image = false;
  auto skipSubBlocks = [&]() {
    while (pos < size) {
      BYTE n = data[pos++];
      if (n == 0) return true;
      pos += n;
    }
    return false;
  };
  while (pos < size) {
    BYTE block = data[pos++];
    if (block == 0x3B) return image;
    if (block == 0x21) {
      ++pos;
      if (!skipSubBlocks()) return false;
    } else if (block == 0x2C) {
      if (pos + 9 > size) return false;
      BYTE flags = data[pos + 8];
      pos += 9;
      if (flags & 0x80) pos += 3u << ((flags & 7) + 1);
      ++pos;  // the code size
      if (!skipSubBlocks()) return false;
      image = true;
    } else {
      return false;
    }
  }
  return image && pos == size;
}

// The end-of-image marker must follow the last start of a scan; inside scan data every 0xFF byte
// is stuffed, so no false end can appear there.
bool JpegComplete(const BYTE* data, size_t size) {
  size_t lastScan = 0;
  bool scan = false, end = false;
  for (size_t i = 0; i + 1 < size; ++i) {
    if (data[i] != 0xFF) continue;
    if (data[i + 1] == 0xDA) {
      lastScan = i;
      scan = true;
      end = false;
    } else if (data[i + 1] == 0xD9 && scan && i > lastScan) {
      end = true;
    }
  }
  return scan && end;
}

}  // namespace

bool IsPictureDataComplete(std::string_view format, const BYTE* data, size_t size) {
  if (!data) return false;
  if (format == "bmp") return BmpComplete(data, size);
  if (format == "gif") return GifComplete(data, size);
  if (format == "jpeg") return JpegComplete(data, size);
  return true;
}
