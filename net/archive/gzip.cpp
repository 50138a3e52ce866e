/*
 * Packs a file or a folder into a single-member gzip and unpacks such a gzip, in pieces rather
 * than with the data held whole. Packing chains sinks: the file's bytes, or a tar made from the
 * folder, go to the deflater, and its output goes to the archive between a header and a trailer
 * written here. Unpacking reads header and trailer first, for the name, the data range and the
 * expected CRC and size, then inflates that range into a file or a tar reader. Failures collect in
 * status_, which decides at the end whether the output is kept.
 */
#include <cctype>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

#include "net/archive/archive.h"
#include "net/archive/archive_output.h"
#include "net/archive/deflate_stream.h"
#include "net/archive/entry_names.h"
#include "net/archive/tar_reader.h"
#include "net/archive/tar_writer.h"
#include "net/archive/zip_format.h"
#include "platform/system/file_system.h"

namespace {

constexpr std::size_t kReadPiece = 256 * 1024;
constexpr std::size_t kGzipHeaderSize = 10;
constexpr std::size_t kGzipTrailerSize = 8;
constexpr std::size_t kMaxStoredName = 1014;
constexpr std::uint64_t kIsizeModulus = std::uint64_t{1} << 32;
constexpr unsigned char kFlagHeaderCrc = 2, kFlagExtra = 4, kFlagName = 8, kFlagComment = 16;

// "backup.tgz" -> "backup.tar", "backup" -> "backup.tar".
std::string TarNameFor(std::string_view archive) {
  std::string name(LastPathComponent(archive));
  std::size_t dot = name.rfind('.');
  return (dot == std::string::npos ? name : name.substr(0, dot)) + ".tar";
}

// Reads the whole file into the sink, in pieces.
bool CopyInto(FileHandle& input, const std::string& path, const ByteSink& sink,
              ArchiveStatus& status) {
  std::vector<unsigned char> buffer(kReadPiece);
  for (;;) {
    std::int64_t n = input.Read(buffer.data(), buffer.size());
    if (n == 0) return true;
    if (n < 0) {
      status.Fail(kArchiveCannotOpenSource, path);
      return false;
    }
    // A refusing sink is put down to the output, a negative read above to the source.
    if (!sink(buffer.data(), static_cast<std::size_t>(n))) {
      status.Fail(kArchiveCannotWrite);
      return false;
    }
  }
}

bool HasTarExtension(const std::string& name) {
  std::size_t dot = name.rfind('.');
  // The difference counts the dot, so 4 means three characters after it: "x.Tar" has size 5 and
  // its dot at 1.
  if (dot == std::string::npos || name.size() - dot != 4) return false;
  std::string ext = name.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext == "TAR";
}

// The one member of a gzip file: its stored name's last component, where its deflate data
// lies, and the trailer's CRC-32 and size (modulo 2^32).
struct GzipMember {
  std::string name;
  std::uint64_t dataStart = 0;
  std::uint64_t dataEnd = 0;
  std::uint32_t crc = 0;
  std::uint32_t size = 0;
};

// Only a stored name is taken in the header: extra fields, comments and a header CRC are not
// read. The name is NUL-terminated and at most kMaxStoredName bytes.
std::optional<GzipMember> ReadGzipMember(const FileHandle& file, ArchiveStatus& status) {
  std::int64_t size = file.Size();
  // Room for the fixed header, the longest name and its NUL, 1025 bytes; a shorter file fills just
  // the first headSize of them.
  unsigned char head[kGzipHeaderSize + kMaxStoredName + 1] = {};
  std::size_t headSize = static_cast<std::size_t>(std::min<std::int64_t>(size, sizeof head));
  // 18 bytes are the fixed header and the trailer alone, with nothing between them. This test has
  // to come first: it keeps a headSize computed from a negative size from reaching ReadAt.
  if (size <= 18 || !file.ReadAt(0, head, headSize) || head[0] != 0x1F || head[1] != 0x8B ||
      (head[3] & (kFlagHeaderCrc | kFlagExtra | kFlagComment))) {
    status.Fail(kArchiveNotGzip);
    return std::nullopt;
  }
  const char* stored = reinterpret_cast<const char*>(head + kGzipHeaderSize);
  // Without a NUL in the bytes read, the length equals the bound, and the test below takes that as
  // having no usable name.
  std::size_t storedLength = strnlen(stored, headSize - kGzipHeaderSize);
  GzipMember member;
  member.name = LastPathComponent({stored, storedLength});
  // The last component can still be ".." or hold a control character, and it becomes a file name
  // in the target, so it is checked like any entry name.
  if (!(head[3] & kFlagName) || storedLength == headSize - kGzipHeaderSize ||
      member.name.empty() || !ContainedEntryPath(member.name)) {
    status.Fail(kArchiveGzipWithoutName);
    return std::nullopt;
  }
  // With the stored name "a.txt" the data starts at 10 + 5 + 1 = 16; in a file of 100 bytes it
  // ends at 92, where the trailer begins.
  member.dataStart = kGzipHeaderSize + storedLength + 1;
  member.dataEnd = static_cast<std::uint64_t>(size) - kGzipTrailerSize;
  unsigned char trailer[kGzipTrailerSize];
  if (member.dataStart >= member.dataEnd || !file.ReadAt(member.dataEnd, trailer, sizeof trailer)) {
    status.Fail(kArchiveNotGzip);
    return std::nullopt;
  }
  member.crc = ReadLe32(trailer);
  member.size = ReadLe32(trailer + 4);
  return member;
}

}  // namespace

int Archive::CreateGzip(const char* source, const char* archive) {
  if (!CheckPackingPaths(source, archive)) return 0;
  std::string path = source;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  FileStatus sourceStatus;
  FileHandle input;
  if (!GetFileStatus(path, sourceStatus)) {
    status_.Fail(kArchiveNoSource);
  } else if (!sourceStatus.isDirectory && !(input = FileHandle::OpenForReading(path)).IsValid()) {
    status_.Fail(kArchiveCannotOpenSource, path);
  }
  // Leaves before the new archive is begun when the source is missing or cannot be opened.
  if (status_.failed()) return 0;
  // A folder goes in as a tar named after the archive, made on the way: no tar file is
  // written beside the archive.
  std::string storedName =
      sourceStatus.isDirectory ? TarNameFor(archive) : std::string(LastPathComponent(path));
  return WriteNewArchive(archive, [&](ArchiveOutput& out, FileIdentity self) {
    ByteSink toFile = [&](const unsigned char* b, std::size_t n) { return out.Write(b, n); };
    RawDeflater deflater(-1);
    ByteSink toDeflater = [&](const unsigned char* b, std::size_t n) {
      return deflater.Add(b, n, toFile);
    };
    std::vector<unsigned char> header = {0x1F, 0x8B, 8, kFlagName, 0, 0, 0, 0, 2, 11};
    // The time of packing, not the source's own, goes into bytes 4 to 7. The name and its NUL are
    // appended after the ten fixed bytes, where ReadGzipMember looks for them.
    WriteLe32(&header[4], static_cast<std::uint32_t>(std::time(nullptr)));
    header.insert(header.end(), storedName.begin(), storedName.end());
    header.push_back(0);
    if (!deflater.IsValid()) {
      status_.Fail(kArchiveNoMemory);
      return;
    }
    if (!out.Write(header.data(), header.size())) {
      status_.Fail(kArchiveCannotWrite);
      return;
    }
    if (sourceStatus.isDirectory) {
      TarWriter tar(status_, toDeflater, self);
      if (!WalkPackingSource(path, false, [&](const SourceEntry& e) { return tar.Add(e); }))
        return;
    } else if (!CopyInto(input, path, toDeflater, status_)) {
      return;
    }
    unsigned char trailer[kGzipTrailerSize];
    // Taken after the last Add, when both figures cover the whole uncompressed input. The size
    // keeps its low 32 bits: 2^32 + 5 bytes are stored as 5.
    WriteLe32(trailer, deflater.crc());
    WriteLe32(trailer + 4, static_cast<std::uint32_t>(deflater.inputSize()));
    // Finish writes out what the deflater still holds, so it must come before the trailer; when it
    // fails, the trailer is not written.
    if (!deflater.Finish(toFile) || !out.Write(trailer, sizeof trailer))
      status_.Fail(kArchiveCannotWrite);
  });
}

int Archive::ExtractGzip(const char* archive, const char* target) {
  FileHandle file = OpenArchive(archive);
  if (!file.IsValid()) return 0;
  std::optional<GzipMember> member = ReadGzipMember(file, status_);
  if (!member) return 0;
  const std::string& name = member->name;
  // Comes after the header and trailer have been accepted, so a file that is not a usable gzip is
  // refused before OpenTarget runs.
  if (!OpenTarget(target)) return 0;

  // A stored tar is unpacked as it inflates, its files kept back until the gzip's check.
  bool isTar = HasTarExtension(name);
  std::optional<TarReader> tar;
  std::optional<OutputFile> output;
  if (isTar) {
    DeferCommits();
    tar.emplace(*this);
  } else if (!(output = CreateOutputFile(name))) {
    return 0;
  }
  // ISIZE is the size modulo 2^32: it bounds the output whenever no larger file may be
  // written, and inflating stops the moment the data runs past it.
  const bool claimBounds = limit_ <= kIsizeModulus;
  std::uint64_t inflated = 0;
  ByteSink sink = [&](const unsigned char* b, std::size_t n) {
    inflated += n;
    // With a higher limit the claim may have wrapped, say to 5 for 2^32 + 5 bytes, and stopping at
    // it would refuse good data; the size is then compared after inflating, modulo 2^32.
    if (claimBounds && inflated > member->size) {
      status_.Fail(kArchiveLongerThanClaimed, name);
      return false;
    }
    // A tar reader past its end block goes on answering true, so the rest of the member is still
    // inflated and counted in the CRC.
    return isTar ? tar->Add(b, n) : WriteOutput(*output, b, n);
  };
  RawInflater inflater;
  RawInflater::Status result = RawInflater::Status::NeedMore;
  std::vector<unsigned char> buffer(kReadPiece);
  const std::uint64_t dataEnd = member->dataEnd;
  for (std::uint64_t at = member->dataStart; at < dataEnd && result == RawInflater::Status::NeedMore;) {
    std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(dataEnd - at, kReadPiece));
    // Leaving here keeps result at NeedMore, which the check after the loop reports as a damaged
    // entry.
    if (!file.ReadAt(at, buffer.data(), piece)) break;
    at += piece;
    result = inflater.Add(buffer.data(), piece, sink);
    // The member must fill the file up to its trailer.
    if (result == RawInflater::Status::Ended && (inflater.unusedInput() > 0 || at < dataEnd))
      result = RawInflater::Status::Damaged;
  }
  // Data that runs out before the deflate stream ends fails here as well. A failure the sink has
  // already recorded keeps its own message, because the checks below look at status_ first.
  bool intact = result == RawInflater::Status::Ended &&
                static_cast<std::uint32_t>(inflater.outputSize()) == member->size;
  if (!status_.failed() && !intact) status_.Fail(kArchiveDamagedEntry, name);
  if (!status_.failed() && inflater.crc() != member->crc) status_.Fail(kArchiveWrongCrc, name);

  if (isTar) {
    bool read = tar->Finish();
    if (read && !status_.failed() && tar->extracted() == 0) status_.Fail(kArchiveNothingExtracted);
    // The reader's destructor removes a file it was still writing, and does so through this
    // archive, so it has to run before the pending files are committed or discarded.
    tar.reset();
    if (status_.failed()) DiscardPending();
    else CommitPending();
  } else if (status_.failed()) {
    RemoveOutputFile(*output);
  } else {
    KeepOutputFile(*output, 0);
  }
  return status_.failed() ? 0 : 1;
}
