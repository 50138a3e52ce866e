#pragma once
#include <vector>

#include "net/archive/archive_status.h"
#include "net/archive/deflate_stream.h"
#include "net/archive/source_walk.h"
#include "platform/system/file_handle.h"

// Writes the entries of a packing walk as tar blocks to a sink: a header each, and a file's
// bytes padded with zeros to whole blocks. No end blocks, so that a tar can be appended to.
class TarWriter {
 public:
  // skip: a file that is never packed (the archive itself).
  TarWriter(ArchiveStatus& status, ByteSink sink, FileIdentity skip);
  // False with the error set when the walk must stop; an unreadable file is left out.
  bool Add(const SourceEntry& entry);

 private:
  bool AddFile(const SourceEntry& entry);
  bool Write(const void* bytes, std::size_t size);

  ArchiveStatus& status_;
  ByteSink sink_;
  FileIdentity skip_;
  std::vector<unsigned char> buffer_;
};
