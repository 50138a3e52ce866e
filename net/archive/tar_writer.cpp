/*
 * Adds the entries of a packing walk to a tar file, behind whatever the file already holds.
 * CreateTar notes the file's size first, then lets the walk feed each entry to a TarWriter, whose
 * sink is the buffered archive output. Errors gather in the shared status, which decides at the
 * end whether the new blocks stay, are cut off again, or the file is deleted.
 */
#include "net/archive/tar_writer.h"

#include <algorithm>
#include <cstring>

#include "net/archive/archive.h"
#include "net/archive/archive_output.h"
#include "net/archive/tar_format.h"
#include "platform/system/file_system.h"

namespace {
constexpr std::size_t kCopyPiece = 64 * 1024;
}

TarWriter::TarWriter(ArchiveStatus& status, ByteSink sink, FileIdentity skip)
    : status_(status), sink_(std::move(sink)), skip_(skip), buffer_(kCopyPiece) {}

bool TarWriter::Add(const SourceEntry& entry) {
  // A name that exactly fills the header's name field is refused too. The false return stops the
  // walk.
  if (entry.name.size() >= kTarNameSize) {
    status_.Fail(kArchiveNameTooLong, entry.name);
    return false;
  }
  if (!entry.isFolder) return AddFile(entry);
  unsigned char header[kTarBlockSize];
  WriteTarHeader(entry.name, true, 0, 0, header);
  return Write(header, sizeof header);
}

bool TarWriter::AddFile(const SourceEntry& entry) {
  FileHandle file = FileHandle::OpenForReading(entry.path);
  // Comparing identities rather than paths recognises the archive under another path as well.
  if (!file.IsValid() || file.Identity() == skip_) return true;  // left out
  std::int64_t size = file.Size();
  if (size < 0) return true;
  if (static_cast<std::uint64_t>(size) > kTarMaxSize) {
    status_.Fail(kArchiveFileTooLarge, entry.path);
    return false;
  }
  unsigned char header[kTarBlockSize];
  WriteTarHeader(entry.name, false, static_cast<std::uint64_t>(size), file.ModifiedTime(), header);
  if (!Write(header, sizeof header)) return false;
  // Exactly the stated size: a file that shrank meanwhile is filled up with zeros, one that
  // grew is cut, so that the blocks after it stay where the header says.
  std::uint64_t left = static_cast<std::uint64_t>(size);
  bool atEnd = false;
  while (left > 0) {
    std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, kCopyPiece));
    // After a short read nothing more is read, so no late bytes can follow the zeros. For 100000
    // bytes the pieces are 65536 and 34464; if the second read gives 20000, the other 14464 are
    // zeroed. A failed read counts as 0 bytes.
    std::int64_t n = atEnd ? 0 : file.Read(buffer_.data(), piece);
    if (n < static_cast<std::int64_t>(piece)) {
      atEnd = true;
      std::memset(buffer_.data() + std::max<std::int64_t>(n, 0), 0,
                  piece - static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
    }
    if (!Write(buffer_.data(), piece)) return false;
    left -= piece;
  }
  static const unsigned char zeros[kTarBlockSize] = {};
  // With 512-byte blocks, 100000 bytes leave 160 in the last block and need 352 more. The outer
  // remainder turns a full block of padding into none when the size is already a multiple.
  std::size_t padding = (kTarBlockSize - static_cast<std::uint64_t>(size) % kTarBlockSize) % kTarBlockSize;
  return Write(zeros, padding);
}

bool TarWriter::Write(const void* bytes, std::size_t size) {
  if (size == 0 || sink_(static_cast<const unsigned char*>(bytes), size)) return true;
  status_.Fail(kArchiveCannotWrite);
  return false;
}

int Archive::CreateTar(const char* source, const char* archive) {
  if (!CheckPackingPaths(source, archive)) return 0;
  FileStatus existing;
  // Asked before the opening, which may create the file.
  bool existed = GetFileStatus(archive, existing);
  FileHandle file = FileHandle::OpenForWriting(archive, false);
  std::int64_t start = file.IsValid() ? file.Size() : -1;
  if (start < 0) {
    status_.Fail(kArchiveCannotCreate);
    return 0;
  }
  ArchiveOutput out(file, static_cast<std::uint64_t>(start));
  TarWriter writer(status_, [&](const unsigned char* b, std::size_t n) { return out.Write(b, n); },
                   file.Identity());
  if (WalkPackingSource(source, false, [&](const SourceEntry& e) { return writer.Add(e); }) &&
      !out.Flush())
    status_.Fail(kArchiveCannotWrite);
  // A failed append leaves the archive as it was.
  if (status_.failed() && existed) out.DropFrom(static_cast<std::uint64_t>(start));
  if (!file.Close()) status_.Fail(kArchiveCannotWrite);
  // Only a file that was not there before this call is deleted.
  if (status_.failed() && !existed) DeleteFile(archive);
  return status_.failed() ? 0 : 1;
}
