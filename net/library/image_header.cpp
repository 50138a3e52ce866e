/*
 * Finds a picture's width and height from header bytes alone. ReadImageFileSize reads up to 32
 * bytes and recognises PNG, GIF and BMP by their first letters, taking the size from fixed offsets
 * through ReadPackedValue. Anything else goes to ReadJpegSize, which follows the markers through
 * FileBytes. FileBytes holds one page and only refers to the FileHandle, so the handle must
 * outlive it. The file size is stored before any format check and is therefore filled even when
 * the result is 0.
 */
#include "net/library/image_header.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/system/file_handle.h"

namespace {

constexpr long long kHeaderBytes = 32;
constexpr long long kJpegStartSearch = 4096;
constexpr long long kMaxScannedBytes = 1 << 20;
constexpr int kMaxMarkers = 4096;
constexpr std::size_t kPageBytes = 4096;

// Random access to a file's bytes through one cached page.
class FileBytes {
 public:
  FileBytes(const FileHandle& file, long long length) : file_(file), length_(length) {}

  long long length() const { return length_; }
  // The byte at position, or -1 outside the file or when it cannot be read.
  int At(long long position) {
    if (position < 0 || position >= length_) return -1;
    // The page starts out empty, so the first call always loads.
    if (position < start_ || position >= start_ + static_cast<long long>(page_.size())) {
      // The page begins at the wanted byte, not at a multiple of 4096, which suits a forward walk;
      // a step back before start_ loads again. Near the end it is shorter: position 9000 of 10000
      // bytes loads 1000.
      const std::size_t size =
          static_cast<std::size_t>(std::min<long long>(kPageBytes, length_ - position));
      page_.resize(size);
      start_ = position;
      if (!file_.ReadAt(static_cast<std::uint64_t>(position), page_.data(), size)) {
        // Without this, later calls would take the unread buffer for file content.
        page_.clear();
        return -1;
      }
    }
    return page_[static_cast<std::size_t>(position - start_)];
  }
  // The big-endian 16-bit value at position; -1 when it does not lie in the file.
  long BigEndian16(long long position) {
    const int high = At(position), low = At(position + 1);
    return high < 0 || low < 0 ? -1 : (static_cast<long>(high) << 8) | low;
  }

 private:
  const FileHandle& file_;
  long long length_;
  long long start_ = 0;
  std::vector<unsigned char> page_;
};

int ReadJpegSize(FileBytes& bytes, unsigned long& width, unsigned long& height, int& type) {
  // Signed throughout: a file shorter than 10 bytes has a negative limit, never a huge one.
  const long long limit = bytes.length() - 10;
  long long scan = -1;
  for (long long p = 0; p < limit && p < kJpegStartSearch; ++p) {
    if (bytes.At(p) == 0xFF && bytes.At(p + 1) == 0xD8 && bytes.At(p + 2) == 0xFF) {
      // The third byte, FF, already introduces the first marker, so the walk starts on it.
      scan = p + 2;
      break;
    }
  }
  if (scan < 0) return 0;
  long long scanned = 0;
  for (int markers = 0; markers < kMaxMarkers; ++markers) {
    long long m = -1;
    // In a run of FF bytes only the last one counts, and the byte after it is the marker. scanned
    // adds up over the whole walk but leaves out the bytes that segment lengths jump over.
    for (; scan < limit && scanned < kMaxScannedBytes; ++scan, ++scanned) {
      if (bytes.At(scan) == 0xFF && bytes.At(scan + 1) != 0xFF) {
        m = scan + 1;
        break;
      }
    }
    if (m < 0) return 0;
    const int marker = bytes.At(m);
    if (marker >= 0xC0 && marker <= 0xC3) {
      // After the marker come two length bytes and one precision byte, then height before width.
      // The bytes 01 E0 02 80 at m + 4 give height 480 and width 640.
      const long h = bytes.BigEndian16(m + 4), w = bytes.BigEndian16(m + 6);
      if (h < 0 || w < 0) return 0;
      height = static_cast<unsigned long>(h);
      width = static_cast<unsigned long>(w);
      type = image_types::kJpeg;
      return 1;
    }
    // The length counts its own two bytes. A marker at 3 with length 16 moves scan to 19, the
    // segment's last byte, just before the next FF at 20.
    const long segment = bytes.BigEndian16(m + 1);
    if (segment < 0) return 0;
    // A segment always moves the walk on, even one whose length says 0.
    scan = std::max(m + segment, m + 1);
  }
  return 0;
}

}  // namespace

unsigned long ReadPackedValue(const unsigned char* bytes, long long position, long long length,
                              int form) {
  const long long size = form == 0 || form == 2 ? 2 : 4;
  // Comparing with length - size avoids the overflow that position + size could have; length <
  // size is tested first so the difference is not negative.
  if (!bytes || position < 0 || length < size || position > length - size) return 0;
  const unsigned char* b = bytes + position;
  switch (form) {
    case 0:
      return b[0] | (static_cast<unsigned long>(b[1]) << 8);
    case 1:
      return b[0] | (static_cast<unsigned long>(b[1]) << 8) |
             (static_cast<unsigned long>(b[2]) << 16) | (static_cast<unsigned long>(b[3]) << 24);
    case 2:
      return (static_cast<unsigned long>(b[0]) << 8) | b[1];
    default:
      return (static_cast<unsigned long>(b[0]) << 24) | (static_cast<unsigned long>(b[1]) << 16) |
             (static_cast<unsigned long>(b[2]) << 8) | b[3];
  }
}

int ReadImageFileSize(const std::string& path, unsigned long& width, unsigned long& height,
                      unsigned long long& fileSize, int& type) {
  width = height = 0;
  fileSize = 0;
  type = 0;
  FileHandle file = FileHandle::OpenForReading(path);
  if (!file.IsValid()) return 0;
  const long long length = file.Size();
  if (length < 0) return 0;
  fileSize = static_cast<unsigned long long>(length);
  unsigned char head[kHeaderBytes] = {};
  // A shorter file limits n, and a field beyond n reads as 0. A GIF of 7 bytes is therefore still
  // recognised and returns 1, with width and height 0.
  const long long n = std::min(length, kHeaderBytes);
  if (n > 0 && !file.ReadAt(0, head, static_cast<std::size_t>(n))) return 0;
  if (n >= 3 && head[0] == 0x89 && head[1] == 'P' && head[2] == 'N') {
    type = image_types::kPng;
    // PNG stores the width in four big-endian bytes at 16, so its low half is at 18: a width of
    // 65636 reads as 100. BMP is little-endian, so there the low half comes first, at the field's
    // own offset.
    width = ReadPackedValue(head, 18, n, 2);
    height = ReadPackedValue(head, 22, n, 2);
    return 1;
  }
  if (n >= 3 && head[0] == 'G' && head[1] == 'I' && head[2] == 'F') {
    type = image_types::kGif;
    width = ReadPackedValue(head, 6, n, 0);
    height = ReadPackedValue(head, 8, n, 0);
    return 1;
  }
  if (n >= 2 && head[0] == 'B' && head[1] == 'M') {
    type = image_types::kBmp;
    width = ReadPackedValue(head, 18, n, 0);
    height = ReadPackedValue(head, 22, n, 0);
    return 1;
  }
  FileBytes bytes(file, length);
  return ReadJpegSize(bytes, width, height, type);
}
