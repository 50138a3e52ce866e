#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

// Raw deflate data (no zlib or gzip wrapper) made and read in pieces, with the CRC-32 and the
// length of the uncompressed bytes kept along the way. Output goes to a sink piece by piece;
// a sink answering false stops the work.

using ByteSink = std::function<bool(const unsigned char* bytes, std::size_t size)>;

// The CRC-32 of bytes continued from crc (0 to start).
std::uint32_t UpdateCrc32(std::uint32_t crc, const void* bytes, std::size_t size);

class RawDeflater {
 public:
  // A level of 1 to 9 as it is, anything else zlib's default.
  explicit RawDeflater(int level);
  ~RawDeflater();
  RawDeflater(const RawDeflater&) = delete;
  RawDeflater& operator=(const RawDeflater&) = delete;

  // False when zlib could not start (no memory).
  bool IsValid() const { return stream_ != nullptr; }
  bool Add(const void* bytes, std::size_t size, const ByteSink& sink);
  // Ends the stream; the deflater is then done.
  bool Finish(const ByteSink& sink);

  std::uint32_t crc() const { return crc_; }
  std::uint64_t inputSize() const { return inputSize_; }
  std::uint64_t outputSize() const { return outputSize_; }

 private:
  bool Run(int flush, const ByteSink& sink);
  struct Stream;
  std::unique_ptr<Stream> stream_;
  std::uint32_t crc_ = 0;
  std::uint64_t inputSize_ = 0;
  std::uint64_t outputSize_ = 0;
};

class RawInflater {
 public:
  enum class Status { NeedMore, Ended, Damaged, Stopped };

  RawInflater();
  ~RawInflater();
  RawInflater(const RawInflater&) = delete;
  RawInflater& operator=(const RawInflater&) = delete;

  bool IsValid() const { return stream_ != nullptr; }
  // Inflates the next piece of the stream. Ended once the deflate stream is complete (bytes of
  // the piece after its end are left unread); Damaged when the data is not deflate; Stopped when
  // the sink refused.
  Status Add(const void* bytes, std::size_t size, const ByteSink& sink);

  std::uint32_t crc() const { return crc_; }
  std::uint64_t outputSize() const { return outputSize_; }
  // After Ended: how many bytes of the last piece followed the end of the stream.
  std::size_t unusedInput() const { return unused_; }

 private:
  struct Stream;
  std::unique_ptr<Stream> stream_;
  std::uint32_t crc_ = 0;
  std::uint64_t outputSize_ = 0;
  std::size_t unused_ = 0;
  bool ended_ = false;
};
