#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/system/file_handle.h"

// The archive file being written: bytes gathered and written in large pieces. Bytes already
// handed in can be patched (a header whose sizes are known only after its data) or dropped
// from a position on (an entry left out after all).
class ArchiveOutput {
 public:
  // Writing starts at start, the file's current end.
  ArchiveOutput(FileHandle& file, std::uint64_t start);

  bool Write(const void* bytes, std::size_t size);
  bool Patch(std::uint64_t position, const void* bytes, std::size_t size);
  bool DropFrom(std::uint64_t position);
  // The position of the next byte.
  std::uint64_t position() const { return flushed_ + buffer_.size(); }
  // Writes what is gathered; false when any write failed.
  bool Flush();

 private:
  FileHandle& file_;
  std::vector<unsigned char> buffer_;
  std::uint64_t flushed_;  // bytes in the file before the buffer
  bool failed_ = false;
};
