#pragma once
#include <cstddef>
#include <string>

// A picture's size from its first bytes, without decoding it.

// Picture types ReadImageFileSize tells.
namespace image_types {
constexpr int kGif = 1;
constexpr int kJpeg = 2;
constexpr int kPng = 3;
constexpr int kBmp = 4;
}  // namespace image_types

// The value at position of the first length bytes: form 0 little-endian 16 bits, 1 little-endian
// 32 bits, 2 big-endian 16 bits, any other big-endian 32 bits; 0 when it does not lie wholly
// inside them.
unsigned long ReadPackedValue(const unsigned char* bytes, long long position, long long length,
                              int form);

// 1 when the file's first bytes give its size: PNG (the low 16 bits of the header's width and
// height), GIF, BMP (the low 16 bits) read from the first 32 bytes; anything else is taken for a
// JPEG and its markers are followed to the first frame header (C0 to C3), which must not lie in
// the last 10 bytes. Only what the headers need is read, in small pieces, however large the
// file; the search for the JPEG start looks at the first 4 KiB, and the marker walk stops after
// 1 MiB of bytes between markers or 4096 markers. Outputs start at 0; fileSize is the file's
// length. Anything but a regular file (a folder, a named pipe) gives 0 without waiting.
int ReadImageFileSize(const std::string& path, unsigned long& width, unsigned long& height,
                      unsigned long long& fileSize, int& type);
