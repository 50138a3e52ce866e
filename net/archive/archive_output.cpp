/*
 * Gathers archive bytes in a buffer and appends them to the file in large pieces. The buffer
 * continues the file at flushed_, so a position at or above flushed_ is still in memory and one
 * below it is in the file. The first failed file operation sets failed_, after which each
 * operation returns false.
 */
#include "net/archive/archive_output.h"

#include <cstring>

namespace {
constexpr std::size_t kBufferSize = 256 * 1024;
}

ArchiveOutput::ArchiveOutput(FileHandle& file, std::uint64_t start) : file_(file), flushed_(start) {
  buffer_.reserve(kBufferSize);
  failed_ = !file_.Seek(start);
}

bool ArchiveOutput::Write(const void* bytes, std::size_t size) {
  if (failed_) return false;
  if (buffer_.size() + size > kBufferSize && !Flush()) return false;
  // The buffer is empty here, either flushed above or never filled, so writing past it keeps the
  // byte order.
  if (size >= kBufferSize) {
    failed_ = !file_.Write(bytes, size);
    flushed_ += size;
    return !failed_;
  }
  const auto* p = static_cast<const unsigned char*>(bytes);
  buffer_.insert(buffer_.end(), p, p + size);
  return true;
}

bool ArchiveOutput::Patch(std::uint64_t position, const void* bytes, std::size_t size) {
  if (failed_ || position + size > this->position()) return false;
  if (position >= flushed_) {
    // With flushed_ at 1000, position 1004 is buffer offset 4.
    std::memcpy(buffer_.data() + (position - flushed_), bytes, size);
    return true;
  }
  // Partly or wholly written already: flush first, then patch the file.
  if (!Flush()) return false;
  failed_ = !file_.WriteAt(position, bytes, size);
  return !failed_;
}

bool ArchiveOutput::DropFrom(std::uint64_t position) {
  if (failed_ || position > this->position()) return false;
  if (position >= flushed_) {
    buffer_.resize(position - flushed_);
    return true;
  }
  // The cut lies before the buffer, so everything gathered goes too.
  buffer_.clear();
  flushed_ = position;
  failed_ = !file_.Truncate(position) || !file_.Seek(position);
  return !failed_;
}

bool ArchiveOutput::Flush() {
  if (failed_) return false;
  if (!buffer_.empty()) {
    failed_ = !file_.Write(buffer_.data(), buffer_.size());
    flushed_ += buffer_.size();
    buffer_.clear();
  }
  return !failed_;
}
