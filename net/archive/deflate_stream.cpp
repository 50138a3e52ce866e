/*
 * Wraps zlib for raw deflate data, with no header or trailer, and passes the output to a sink in
 * pieces of up to 64 KiB. Both directions keep a running CRC-32 and size of the uncompressed
 * bytes, so callers can store or check them. A deflater takes any number of Add calls and then one
 * Finish; an inflater finds the end of the stream itself.
 */
#include "net/archive/deflate_stream.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace {

constexpr std::size_t kOutputPiece = 64 * 1024;
constexpr int kRawWindowBits = -15;  // negative: no zlib header or trailer
constexpr int kMemLevel = 8;         // as compress2 uses

}  // namespace

std::uint32_t UpdateCrc32(std::uint32_t crc, const void* bytes, std::size_t size) {
  const auto* p = static_cast<const Bytef*>(bytes);
  while (size > 0) {
    // zlib counts in uInt, which may be narrower than size_t, so larger input is split.
    uInt piece = static_cast<uInt>(std::min<std::size_t>(size, UINT_MAX));
    crc = static_cast<std::uint32_t>(::crc32(crc, p, piece));
    p += piece;
    size -= piece;
  }
  return crc;
}

// Kept on the heap at a fixed address, because zlib's internal state points back to its z_stream.
struct RawDeflater::Stream {
  z_stream z{};
  unsigned char out[kOutputPiece];
};

RawDeflater::RawDeflater(int level) : stream_(std::make_unique<Stream>()) {
  // Level 0 and anything else outside 1 to 9 select zlib's default.
  int zlibLevel = level >= 1 && level <= 9 ? level : Z_DEFAULT_COMPRESSION;
  if (deflateInit2(&stream_->z, zlibLevel, Z_DEFLATED, kRawWindowBits, kMemLevel,
                   Z_DEFAULT_STRATEGY) != Z_OK)
    stream_.reset();
}

RawDeflater::~RawDeflater() {
  if (stream_) deflateEnd(&stream_->z);
}

bool RawDeflater::Add(const void* bytes, std::size_t size, const ByteSink& sink) {
  if (!stream_) return false;
  crc_ = UpdateCrc32(crc_, bytes, size);
  inputSize_ += size;
  const auto* p = static_cast<const Bytef*>(bytes);
  while (size > 0) {
    uInt piece = static_cast<uInt>(std::min<std::size_t>(size, UINT_MAX));
    // The cast only satisfies zlib's non-const field; deflate does not write to its input.
    stream_->z.next_in = const_cast<Bytef*>(p);
    stream_->z.avail_in = piece;
    if (!Run(Z_NO_FLUSH, sink)) return false;
    p += piece;
    size -= piece;
  }
  return true;
}

bool RawDeflater::Finish(const ByteSink& sink) {
  if (!stream_) return false;
  stream_->z.next_in = nullptr;
  stream_->z.avail_in = 0;
  return Run(Z_FINISH, sink);
}

// Deflates what is in next_in; with Z_FINISH until the stream end is written.
bool RawDeflater::Run(int flush, const ByteSink& sink) {
  z_stream& z = stream_->z;
  for (;;) {
    z.next_out = stream_->out;
    z.avail_out = kOutputPiece;
    int result = deflate(&z, flush);
    // Z_BUF_ERROR is let through: it only means that this round could make no progress, as when
    // the previous one filled the output exactly.
    if (result == Z_STREAM_ERROR) return false;
    std::size_t made = kOutputPiece - z.avail_out;
    outputSize_ += made;
    if (made > 0 && !sink(stream_->out, made)) return false;
    // A full output buffer may mean more is waiting inside zlib, so without Z_FINISH the loop ends
    // only when the input is used up and room is left. With Z_FINISH only the stream end counts.
    if (flush == Z_FINISH ? result == Z_STREAM_END : z.avail_in == 0 && z.avail_out != 0)
      return true;
  }
}

struct RawInflater::Stream {
  z_stream z{};
  unsigned char out[kOutputPiece];
};

RawInflater::RawInflater() : stream_(std::make_unique<Stream>()) {
  if (inflateInit2(&stream_->z, kRawWindowBits) != Z_OK) stream_.reset();
}

RawInflater::~RawInflater() {
  if (stream_) inflateEnd(&stream_->z);
}

RawInflater::Status RawInflater::Add(const void* bytes, std::size_t size, const ByteSink& sink) {
  if (!stream_) return Status::Damaged;
  if (ended_) {
    unused_ = size;
    return Status::Ended;
  }
  z_stream& z = stream_->z;
  const auto* p = static_cast<const Bytef*>(bytes);
  while (size > 0) {
    uInt piece = static_cast<uInt>(std::min<std::size_t>(size, UINT_MAX));
    z.next_in = const_cast<Bytef*>(p);
    z.avail_in = piece;
    for (;;) {
      z.next_out = stream_->out;
      z.avail_out = kOutputPiece;
      int result = inflate(&z, Z_NO_FLUSH);
      // A request for a preset dictionary also ends up here as damage.
      if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
        return Status::Damaged;
      std::size_t made = kOutputPiece - z.avail_out;
      if (made > 0) {
        crc_ = UpdateCrc32(crc_, stream_->out, made);
        outputSize_ += made;
        if (!sink(stream_->out, made)) return Status::Stopped;
      }
      if (result == Z_STREAM_END) {
        ended_ = true;
        // Counts the bytes after the stream's end, including pieces not yet handed to zlib. If
        // 1000 bytes were given and zlib leaves 8, the caller's following data starts at offset
        // 992.
        unused_ = z.avail_in + (size - piece);
        return Status::Ended;
      }
      if (z.avail_in == 0 && z.avail_out != 0) break;
      // Input is left and the output had room, yet nothing came out, so another round would loop
      // forever.
      if (result == Z_BUF_ERROR && made == 0) return Status::Damaged;
    }
    p += piece;
    size -= piece;
  }
  // All input is used but the stream has not ended; a caller with no more data holds a truncated
  // stream.
  return Status::NeedMore;
}
