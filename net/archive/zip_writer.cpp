/*
 * Packs a source into a zip archive in one pass over its entries. Each file's local header goes
 * out with zero CRC and sizes, the deflated data follows, and the true values are then patched
 * into the header. Finished entries collect in a list from which Finish, called after a complete
 * walk, writes the central directory and the end record. The position of the output supplies the
 * offsets, so headers must be made just before they are written.
 */
#include <limits>
#include <vector>

#include "net/archive/archive.h"
#include "net/archive/archive_output.h"
#include "net/archive/deflate_stream.h"
#include "net/archive/entry_names.h"
#include "net/archive/source_walk.h"
#include "net/archive/zip_format.h"
#include "platform/system/file_system.h"

namespace {

constexpr std::size_t kReadPiece = 256 * 1024;
// The largest number the 32-bit size and offset fields hold. A file's size must stay below it.
constexpr std::uint64_t kZipMaxSize = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kZipMaxEntries = std::numeric_limits<std::uint16_t>::max();

// Writes the entries of a walk: local headers with their data, then the central directory and
// the end record.
class ZipWriter {
 public:
  ZipWriter(ArchiveStatus& status, ArchiveOutput& out, int level, FileIdentity archive)
      : status_(status), out_(out), level_(level), archive_(archive), buffer_(kReadPiece) {}

  bool Add(const SourceEntry& entry) {
    // Tested before an entry is added, so the count in Finish fits its 16 bits: entry 65536 is
    // refused.
    if (central_.size() == kZipMaxEntries) {
      status_.Fail(kArchiveTooManyEntries);
      return false;
    }
    if (entry.isFolder) {
      FileStatus folder;
      bool known = GetFileStatus(entry.path, folder);
      // A folder whose status cannot be read is still packed, with no date and the standing
      // permissions.
      return AddHeaderOnly(entry.name, known ? folder.modifiedTime : 0, true,
                           known ? folder.permissions : 0);
    }
    return AddFile(entry);
  }

  bool Finish() {
    std::uint64_t directoryOffset = out_.position();
    std::uint64_t directorySize = 0;
    unsigned char record[kZipCentralHeaderSize];
    for (const ZipEntryHeader& entry : central_) {
      WriteZipCentralHeader(entry, record);
      if (!Write(record, sizeof record) || !Write(entry.name.data(), entry.name.size()))
        return false;
      directorySize += sizeof record + entry.name.size();
    }
    // The directory's size is known once its records are written. The test must come before the
    // casts below, which would cut larger numbers short.
    if (directoryOffset + directorySize > kZipMaxSize) return Fail(kArchiveFileTooLarge, "");
    unsigned char end[kZipEndRecordSize];
    WriteZipEndRecord(static_cast<std::uint16_t>(central_.size()),
                      static_cast<std::uint32_t>(directorySize),
                      static_cast<std::uint32_t>(directoryOffset), end);
    return Write(end, sizeof end) && Flush();
  }

 private:
  ZipEntryHeader HeaderFor(const std::string& name, std::int64_t modified, bool isFolder,
                           unsigned permissions) {
    ZipEntryHeader header;
    header.name = name;
    header.permissions = permissions;
    header.flags = HasNonAsciiByte(name) ? kZipFlagUtf8Name : 0;
    // An unknown time is stored as an all-zero date, which FromDosDateTime gives back as 0.
    header.modified = modified > 0 ? ToDosDateTime(modified) : DosDateTime{};
    header.isFolder = isFolder;
    // The callers have checked that the position fits 32 bits.
    header.localHeaderOffset = static_cast<std::uint32_t>(out_.position());
    return header;
  }

  // A folder or an empty file: the header and the name, no data. Stored, since readers take
  // a deflated entry without data for a damaged one.
  bool AddHeaderOnly(const std::string& name, std::int64_t modified, bool isFolder,
                     unsigned permissions) {
    if (out_.position() > kZipMaxSize) return Fail(kArchiveFileTooLarge, name);
    ZipEntryHeader header = HeaderFor(name, modified, isFolder, permissions);
    // Replaces the default method. The zero CRC and sizes are already right for an entry without
    // data, so nothing is patched later.
    header.method = kZipMethodStored;
    if (!WriteLocalHeader(header)) return false;
    central_.push_back(std::move(header));
    return true;
  }

  bool AddFile(const SourceEntry& entry) {
    FileHandle file = FileHandle::OpenForReading(entry.path);
    if (!file.IsValid()) return Fail(kArchiveCannotOpenSource, entry.path);
    // Reading the archive while writing it would feed its own output back into it.
    if (file.Identity() == archive_) return true;  // the archive inside the folder it packs
    std::int64_t size = file.Size();
    if (size < 0 || static_cast<std::uint64_t>(size) >= kZipMaxSize)
      return Fail(kArchiveFileTooLarge, entry.path);
    FileStatus status;
    unsigned permissions = GetFileStatus(entry.path, status) ? status.permissions : 0;
    if (size == 0) return AddHeaderOnly(entry.name, file.ModifiedTime(), false, permissions);
    if (out_.position() > kZipMaxSize) return Fail(kArchiveFileTooLarge, entry.name);

    ZipEntryHeader header = HeaderFor(entry.name, file.ModifiedTime(), false, permissions);
    if (!WriteLocalHeader(header)) return false;
    RawDeflater deflater(level_);
    if (!deflater.IsValid()) return Fail(kArchiveNoMemory, "");
    ByteSink sink = [this](const unsigned char* bytes, std::size_t n) { return Write(bytes, n); };
    for (;;) {
      std::int64_t n = file.Read(buffer_.data(), buffer_.size());
      // The header and any data already written are taken back, and the walk goes on with the next
      // file.
      if (n < 0) return LeaveOut(header);  // unreadable after all
      if (n == 0) break;
      if (!deflater.Add(buffer_.data(), static_cast<std::size_t>(n), sink)) return WriteFailed();
    }
    // The file had a size when it was opened but gave no bytes. The test comes before the deflater
    // is finished, which would write a stream for empty data.
    if (deflater.inputSize() == 0) return LeaveOut(header);
    if (!deflater.Finish(sink)) return WriteFailed();
    // Checked again on what was really read, since the file may have grown after its size was
    // taken, and deflating can make data longer.
    if (deflater.inputSize() >= kZipMaxSize || deflater.outputSize() >= kZipMaxSize)
      return Fail(kArchiveFileTooLarge, entry.path);
    header.crc = deflater.crc();
    header.compressedSize = static_cast<std::uint32_t>(deflater.outputSize());
    header.size = static_cast<std::uint32_t>(deflater.inputSize());
    unsigned char sizes[12];
    WriteLe32(sizes, header.crc);
    WriteLe32(sizes + 4, header.compressedSize);
    WriteLe32(sizes + 8, header.size);
    // The CRC-32 follows the 4-byte signature and 10 bytes of version, flags, method, time and
    // date. For a header at 1000 the 12 bytes from 1014 to 1025 are replaced.
    if (!out_.Patch(header.localHeaderOffset + 14, sizes, sizeof sizes)) return WriteFailed();
    // Added after the patch has succeeded, so the directory lists no entry that was left out or
    // stayed incomplete.
    central_.push_back(std::move(header));
    return true;
  }

  bool WriteLocalHeader(const ZipEntryHeader& header) {
    unsigned char local[kZipLocalHeaderSize];
    WriteZipLocalHeader(header, local);
    return Write(local, sizeof local) && Write(header.name.data(), header.name.size());
  }

  // A file that reads as nothing is left out without an error.
  bool LeaveOut(const ZipEntryHeader& header) {
    // True when the drop worked, so that the walk continues; the next entry then starts at the
    // same offset.
    return out_.DropFrom(header.localHeaderOffset) || WriteFailed();
  }

  bool Write(const void* bytes, std::size_t size) { return out_.Write(bytes, size) || WriteFailed(); }
  bool Flush() { return out_.Flush() || WriteFailed(); }
  bool WriteFailed() { return Fail(kArchiveCannotWrite, ""); }
  // Returns false so that callers can record the error and stop in one statement.
  bool Fail(int code, const std::string& text) {
    status_.Fail(code, text);
    return false;
  }

  ArchiveStatus& status_;
  ArchiveOutput& out_;
  int level_;
  FileIdentity archive_;
  std::vector<unsigned char> buffer_;
  std::vector<ZipEntryHeader> central_;  // one record an entry written, in order
};

}  // namespace

int Archive::CreateZip(const char* source, const char* archive, int level) {
  if (!CheckPackingPaths(source, archive)) return 0;
  // The archive's identity lets AddFile pass over the archive when it lies inside the source.
  return WriteNewArchive(archive, [&](ArchiveOutput& out, FileIdentity self) {
    ZipWriter writer(status_, out, level, self);
    // A walk that stopped early gets no directory. The lambda returns nothing, so its failures are
    // passed on through the status.
    if (WalkPackingSource(source, true, [&](const SourceEntry& e) { return writer.Add(e); }))
      writer.Finish();
  });
}
