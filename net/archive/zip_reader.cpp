/*
 * Extracts a zip archive by walking its local headers from the front, each entry's end giving the
 * place of the next header. The central directory is loaded just for entries that leave their
 * sizes to a data descriptor; otherwise meeting its signature simply ends the walk. Failures go
 * into the archive's shared status, which the loops test, so a position returned after a failure
 * has no meaning. An entry becomes a kept file after its size and CRC-32 have been confirmed.
 */
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "net/archive/archive.h"
#include "net/archive/deflate_stream.h"
#include "net/archive/entry_names.h"
#include "net/archive/zip_format.h"

namespace {

constexpr std::size_t kReadPiece = 256 * 1024;
// Entries with longer names are passed over without an error.
constexpr std::size_t kMaxNameLength = 256;
constexpr std::size_t kMaxCommentLength = 65535;

struct EntrySizes {
  std::uint32_t crc = 0;
  std::uint32_t compressedSize = 0;
  std::uint32_t size = 0;
};

// The central directory's sizes by local header offset, read once when an entry leaves its
// sizes to a data descriptor.
class CentralDirectory {
 public:
  const EntrySizes* Find(const FileHandle& file, std::uint64_t fileSize, std::uint32_t offset) {
    if (!loaded_) Load(file, fileSize);
    // Set even when loading found nothing, so a missing or unreadable directory is not searched
    // for again with each entry.
    loaded_ = true;
    auto found = byOffset_.find(offset);
    return found == byOffset_.end() ? nullptr : &found->second;
  }

 private:
  void Load(const FileHandle& file, std::uint64_t fileSize) {
    // The end record is the last 22 bytes, or earlier when the archive has a comment.
    std::size_t tailSize = static_cast<std::size_t>(
        std::min<std::uint64_t>(fileSize, kZipEndRecordSize + kMaxCommentLength));
    std::vector<unsigned char> tail(tailSize);
    if (tailSize < kZipEndRecordSize || !file.ReadAt(fileSize - tailSize, tail.data(), tailSize))
      return;
    // Searches backwards from the last place a whole end record fits. In a 1000-byte file the tail
    // is the whole file and the search runs from 978 down to 0.
    for (std::size_t at = tailSize - kZipEndRecordSize + 1; at-- > 0;) {
      if (ReadLe32(&tail[at]) != kZipEndSignature) continue;
      std::uint32_t size = ReadLe32(&tail[at + 12]);
      std::uint32_t offset = ReadLe32(&tail[at + 16]);
      // The sum is taken in 64 bits so that it cannot wrap. It also keeps the buffer that
      // ReadRecords allocates within the file's size.
      if (std::uint64_t(offset) + size <= fileSize) ReadRecords(file, offset, size);
      return;
    }
  }

  void ReadRecords(const FileHandle& file, std::uint32_t offset, std::uint32_t size) {
    std::vector<unsigned char> records(size);
    if (!file.ReadAt(offset, records.data(), size)) return;
    std::size_t at = 0;
    // A step past the end fails the first test before anything is read there, so a cut directory
    // yields the records before the cut.
    while (at + kZipCentralHeaderSize <= size && ReadLe32(&records[at]) == kZipCentralSignature) {
      const unsigned char* r = &records[at];
      byOffset_[ReadLe32(r + 42)] = {ReadLe32(r + 16), ReadLe32(r + 20), ReadLe32(r + 24)};
      // The name, extra field and comment follow the fixed 46 bytes. A 9-byte name with neither of
      // the others makes a step of 55.
      at += kZipCentralHeaderSize + ReadLe16(r + 28) + ReadLe16(r + 30) + ReadLe16(r + 32);
    }
  }

  bool loaded_ = false;
  std::unordered_map<std::uint32_t, EntrySizes> byOffset_;
};

// One local entry as its header describes it.
struct LocalEntry {
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  DosDateTime modified;
  // From the local header, or from the central directory when the descriptor flag is set.
  EntrySizes sizes;
  std::string name;
  std::uint64_t dataStart = 0;
};

// Walks the local headers from the start and extracts each entry, streamed and checked.
class ZipReader {
 public:
  ZipReader(Archive& archive, const FileHandle& file, std::uint64_t size)
      : archive_(archive), status_(archive.mutableStatus()), file_(file), size_(size),
        buffer_(kReadPiece) {}

  void Run() {
    std::uint64_t position = 0;
    bool reachedDirectory = false;
    // A header needs at least one byte of name after it, so 31 bytes must be left. An archive
    // holding nothing but its 22-byte end record therefore never enters the loop and is reported
    // as having nothing extracted.
    while (!status_.failed() && size_ - position >= kZipLocalHeaderSize + 1) {
      unsigned char header[kZipLocalHeaderSize];
      if (!file_.ReadAt(position, header, sizeof header)) break;
      std::uint32_t signature = ReadLe32(header);
      if (signature == kZipSplitMark) {
        // The mark takes 4 bytes, and the first local header follows it.
        position += 4;
      } else if (signature == kZipCentralSignature) {
        reachedDirectory = true;
        break;
      } else if (signature != kZipLocalSignature) {
        status_.Fail(kArchiveBadSignature, signature);
      } else {
        // Counts entries that are later passed over too, so that an archive cut short can be told
        // from one with nothing to extract.
        ++entriesSeen_;
        position = ReadEntry(position, header);
      }
    }
    if (status_.failed()) return;
    if (entriesSeen_ > 0 && !reachedDirectory)
      status_.Fail(kArchiveDataPastEnd, position, 0, size_);  // cut off before its directory
    else if (extracted_ == 0)
      status_.Fail(kArchiveNothingExtracted);
  }

 private:
  // The position after the entry; with the error set when it cannot be read.
  std::uint64_t ReadEntry(std::uint64_t position, const unsigned char* header) {
    LocalEntry entry;
    entry.flags = ReadLe16(header + 6);
    entry.method = ReadLe16(header + 8);
    entry.modified = {ReadLe16(header + 10), ReadLe16(header + 12)};
    entry.sizes = {ReadLe32(header + 14), ReadLe32(header + 18), ReadLe32(header + 22)};
    std::uint16_t nameLength = ReadLe16(header + 26);
    // The extra field is stepped over unread. A header at 0 with a 9-byte name and 28 extra bytes
    // has its data at 67.
    entry.dataStart = position + kZipLocalHeaderSize + nameLength + ReadLe16(header + 28);
    entry.name.resize(nameLength);
    if (entry.dataStart > size_ ||
        !file_.ReadAt(position + kZipLocalHeaderSize, entry.name.data(), nameLength)) {
      status_.Fail(kArchiveDataPastEnd, position, entry.sizes.compressedSize, size_);
      return position;
    }
    // The local header's own sizes may be zero here, so they must be replaced before the checks
    // below and before the end of the data is worked out.
    if (entry.flags & kZipFlagDescriptor) {
      const EntrySizes* sizes =
          directory_.Find(file_, size_, static_cast<std::uint32_t>(position));
      if (!sizes) {
        status_.Fail(kArchiveNotValidZip);
        return position;
      }
      entry.sizes = *sizes;
    }
    const EntrySizes& s = entry.sizes;
    // Stored data must be as long as its result, and deflated data cannot produce bytes from
    // nothing. A deflated entry with both sizes 0 passes.
    bool badSizes = entry.method == kZipMethodStored ? s.compressedSize != s.size
                                                     : s.size > 0 && s.compressedSize == 0;
    if (badSizes) {
      status_.Fail(kArchiveBadSizes, s.compressedSize, s.size);
      return position;
    }
    std::uint64_t dataEnd = entry.dataStart + s.compressedSize;
    if (dataEnd > size_) {
      status_.Fail(kArchiveDataPastEnd, entry.dataStart, s.compressedSize, size_);
      return position;
    }
    // An entry that is passed over still moves the walk on, since the end of its data is known
    // without reading it.
    Extract(entry);
    return dataEnd + DescriptorLength(entry, dataEnd);
  }

  // A data descriptor holds the CRC-32 and both sizes, after a signature that writers may leave
  // out.
  std::uint64_t DescriptorLength(const LocalEntry& entry, std::uint64_t at) {
    if (!(entry.flags & kZipFlagDescriptor)) return 0;
    unsigned char descriptor[8];
    // Without a signature the descriptor starts with the CRC-32, which could happen to equal the
    // signature. Hence the next 4 bytes must match the expected CRC-32 before 16 bytes are taken
    // instead of 12.
    if (size_ - at >= 16 && file_.ReadAt(at, descriptor, sizeof descriptor) &&
        ReadLe32(descriptor) == kZipDescriptorSignature &&
        ReadLe32(descriptor + 4) == entry.sizes.crc)
      return 16;
    return 12;
  }

  void Extract(const LocalEntry& entry) {
    if (entry.name.empty() || entry.name.size() > kMaxNameLength) return;
    std::optional<std::string> path = ContainedEntryPath(entry.name);
    if (!path) return;  // would lead outside the target
    // Folders are settled before the method and encryption are looked at, as they have no data to
    // unpack.
    if (path->back() == '/') {
      if (archive_.CreateEntryFolders(*path)) ++extracted_;
      return;
    }
    if ((entry.flags & kZipFlagEncrypted) ||
        (entry.method != kZipMethodStored && entry.method != kZipMethodDeflated)) {
      status_.Fail(kArchiveUnsupportedEntry, *path);
      return;
    }
    // The stated size is checked before the output file is created, so a refused entry leaves no
    // file behind.
    if (!archive_.CheckClaim(entry.sizes.size, *path)) return;
    std::optional<Archive::OutputFile> output = archive_.CreateOutputFile(*path);
    if (!output) return;
    if (CopyData(entry, *output)) {
      if (archive_.KeepOutputFile(*output, FromDosDateTime(entry.modified))) ++extracted_;
    } else {
      archive_.RemoveOutputFile(*output);
    }
  }

  // Stored data is copied, deflated data inflated; never more than the stated size is written,
  // and the entry counts only with exactly that size and its CRC-32.
  bool CopyData(const LocalEntry& entry, Archive::OutputFile& output) {
    const std::uint32_t expected = entry.sizes.size;
    std::uint64_t written = 0;
    bool tooLong = false;
    ByteSink sink = [&](const unsigned char* bytes, std::size_t n) {
      // The subtraction cannot wrap, because written never passes expected. With 1000 expected and
      // 900 written, a piece of 150 is refused whole. The flag is needed because surplus bytes
      // after exactly 1000 would leave the count looking right.
      if (n > expected - written) return !(tooLong = true);
      written += n;
      return archive_.WriteOutput(output, bytes, n);
    };
    std::uint32_t crc = 0;
    // Stored data, or no data at all, has no stream end to wait for.
    bool ended = entry.method == kZipMethodStored || entry.sizes.compressedSize == 0;
    RawInflater inflater;
    std::uint64_t at = entry.dataStart;
    std::uint64_t left = entry.sizes.compressedSize;
    while (left > 0 && !status_.failed()) {
      std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, kReadPiece));
      // A failed read leaves the data short, which the checks after the loop report as a damaged
      // entry.
      if (!file_.ReadAt(at, buffer_.data(), piece)) break;
      at += piece;
      left -= piece;
      if (entry.method == kZipMethodStored) {
        crc = UpdateCrc32(crc, buffer_.data(), piece);
        if (!sink(buffer_.data(), piece)) break;
        continue;
      }
      RawInflater::Status result = inflater.Add(buffer_.data(), piece, sink);
      if (result == RawInflater::Status::Ended) ended = true;
      if (result != RawInflater::Status::NeedMore) break;
    }
    if (entry.method != kZipMethodStored) crc = inflater.crc();
    // An error already recorded, such as a failed write, is not followed by a report of damage.
    if (status_.failed()) return false;
    if (!ended || tooLong || written != expected) {
      status_.Fail(kArchiveDamagedEntry, output.path);
      return false;
    }
    if (crc != entry.sizes.crc) {
      status_.Fail(kArchiveWrongCrc, output.path);
      return false;
    }
    return true;
  }

  Archive& archive_;
  ArchiveStatus& status_;
  const FileHandle& file_;
  std::uint64_t size_;
  // One piece of archive data at a time, reused for all entries.
  std::vector<unsigned char> buffer_;
  CentralDirectory directory_;
  int entriesSeen_ = 0;
  int extracted_ = 0;
};

}  // namespace

int Archive::ExtractZip(const char* archive, const char* target) {
  FileHandle file = OpenArchive(archive);
  if (!file.IsValid()) return 0;
  std::int64_t size = file.Size();
  if (size <= 0) {
    status_.Fail(kArchiveEmpty);
    return 0;
  }
  // The target is opened after the archive has proved to be there and not empty, so a wrong
  // archive path does not touch it.
  if (!OpenTarget(target)) return 0;
  ZipReader(*this, file, static_cast<std::uint64_t>(size)).Run();
  return status_.failed() ? 0 : 1;
}
