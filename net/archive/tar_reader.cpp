/*
 * Unpacks a tar that arrives in pieces of whatever size, from a file here or from the gzip
 * inflater. Add alternates between collecting a 512-byte header and passing on the entry's data
 * and padding; ReadHeader starts an entry and EndEntry completes it. Entries that carry a long
 * name or pax records write no file but set the next... fields, which the following entry uses up.
 * Files are created, written and kept through the archive object, while output_ holds the one in
 * progress. The caller has to call Finish after the last piece, as a cut-off archive shows only
 * there.
 */
#include "net/archive/tar_reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "net/archive/entry_names.h"

namespace {

constexpr std::size_t kReadPiece = 256 * 1024;
// Long names and pax records beyond this are not read; their entry is passed over.
constexpr std::uint64_t kMaxExtendedSize = 64 * 1024;

bool IsZeroBlock(const unsigned char* block, std::size_t size) {
  return std::all_of(block, block + size, [](unsigned char c) { return c == 0; });
}

}  // namespace

TarReader::~TarReader() {
  if (output_) archive_.RemoveOutputFile(*output_);
}

bool TarReader::Add(const unsigned char* bytes, std::size_t size) {
  // After the end block the remaining bytes are ignored and the answer stays true; it is false
  // just for a failure.
  while (size > 0 && (state_ == State::Header || state_ == State::Data)) {
    std::size_t n;
    if (state_ == State::Header) {
      n = std::min(size, kTarBlockSize - blockFill_);
      std::memcpy(block_ + blockFill_, bytes, n);
      blockFill_ += n;
    } else {
      // n is at least 1 here, because a Data state with neither data nor padding left is turned
      // back to Header at the end of each pass. The loop therefore moves on.
      n = static_cast<std::size_t>(std::min<std::uint64_t>(size, dataLeft_ > 0 ? dataLeft_ : paddingLeft_));
    }
    position_ += n;
    if (state_ == State::Header) {
      if (blockFill_ == kTarBlockSize) ReadHeader();
    } else if (dataLeft_ > 0) {
      dataLeft_ -= n;
      TakeData(bytes, n);
      if (dataLeft_ == 0 && state_ == State::Data) EndEntry();
    } else {
      paddingLeft_ -= n;
    }
    if (state_ == State::Data && dataLeft_ == 0 && paddingLeft_ == 0) state_ = State::Header;
    bytes += n;
    size -= n;
  }
  return state_ != State::Failed;
}

bool TarReader::Finish() {
  // An archive may stop at a block boundary without an end block, in a partial block of zeros, or
  // within an entry's padding. A partial header with other bytes, or missing data, is a cut-off
  // archive.
  bool cutOff = (state_ == State::Header && !IsZeroBlock(block_, blockFill_)) ||
                (state_ == State::Data && dataLeft_ > 0);
  if (cutOff) {
    status_.Fail(kArchiveDataPastEnd, headerPosition_, entrySize_, position_);
    Fail();
  }
  return state_ != State::Failed;
}

void TarReader::ReadHeader() {
  blockFill_ = 0;
  headerPosition_ = position_ - kTarBlockSize;
  if (IsZeroBlock(block_, kTarBlockSize)) {
    state_ = State::Ended;
    return;
  }
  TarHeader header = ParseTarHeader(block_);
  if (!TarChecksumMatches(block_) || !header.sizeReadable) {
    status_.Fail(kArchiveDamagedTarHeader, headerPosition_);
    Fail();
    return;
  }
  entrySize_ = dataLeft_ = header.size;
  // A size of 1000 leaves 488 bytes in its last block, so 24 follow as padding; for 1024 the outer
  // remainder turns 512 into 0.
  paddingLeft_ = (kTarBlockSize - header.size % kTarBlockSize) % kTarBlockSize;
  state_ = State::Data;
  BeginEntry(header);
  // An entry without data gets no TakeData call and would not be completed in Add, so it ends
  // here; this is how an empty file comes to be kept.
  if (state_ == State::Data && dataLeft_ == 0) {
    EndEntry();
    if (state_ == State::Data) state_ = State::Header;
  }
}

void TarReader::BeginExtended(const TarHeader& header) {
  extended_.clear();
  extendedType_ = header.type;
  // A larger one leaves use_ at Skip, so EndEntry does not replace the empty text set below, and
  // that text makes the entry or hard link it belongs to unusable.
  if (header.size <= kMaxExtendedSize) use_ = DataUse::ExtendedName;
  // Unusable unless the data gives one.
  if (header.type == TarEntryType::LongLinkName)
    nextLinkName_ = std::string();
  else
    nextName_ = std::string();
}

void TarReader::BeginEntry(const TarHeader& header) {
  use_ = DataUse::Skip;
  if (header.type == TarEntryType::LongName || header.type == TarEntryType::LongLinkName ||
      header.type == TarEntryType::PaxHeader) {
    BeginExtended(header);
    return;
  }
  std::string name = nextName_ ? *nextName_ : header.name;
  std::string linkName = nextLinkName_ ? *nextLinkName_ : header.linkName;
  // Set but empty means that a long name was announced and could not be used. Falling back on the
  // header's name would then extract the file under a wrong one.
  bool named = !nextName_ || !nextName_->empty();
  bool sparse = nextSparse_ || header.type == TarEntryType::Unextractable;
  // Cleared before the returns below, so that an entry passed over does not leave its name or
  // sparse mark to a later one.
  nextName_.reset();
  nextLinkName_.reset();
  nextSparse_ = false;
  if (sparse) {
    // Its data is a map and pieces, not the file's bytes: writing it would be a wrong file.
    status_.Fail(kArchiveUnextractable, name);
    Fail();
    return;
  }
  std::optional<std::string> path = named ? ContainedEntryPath(name) : std::nullopt;
  if (!path) return;  // unnamed, or would lead outside the target
  if (header.type == TarEntryType::Folder) {
    if (path->back() != '/') *path += '/';
    if (archive_.CreateEntryFolders(*path)) ++extracted_;
    else Fail();
    return;
  }
  if (path->back() == '/') return;
  if (header.type == TarEntryType::HardLink) {
    CopyLinkedFile(*path, linkName, header.modified);
    return;
  }
  if (header.type != TarEntryType::File) return;
  // The claimed size is checked first, so no output is created for an entry that CheckClaim
  // refuses.
  if (!archive_.CheckClaim(header.size, *path) || !(output_ = archive_.CreateOutputFile(*path))) {
    Fail();
    return;
  }
  modified_ = header.modified;
  use_ = DataUse::File;
}

void TarReader::CopyLinkedFile(const std::string& path, const std::string& linkName,
                               std::int64_t modified) {
  std::optional<std::string> source = ContainedEntryPath(linkName);
  if (!source) return;  // a link that leads outside the target is passed over like its name
  // The link must name a file this reader has itself extracted; one that merely lay in the target
  // beforehand does not count and is not copied.
  if (!extractedFiles_.count(*source)) {
    status_.Fail(kArchiveDanglingHardLink, path);
    Fail();
    return;
  }
  if (!(output_ = archive_.CreateOutputFile(path)) || !archive_.CopyExtracted(*source, *output_)) {
    Fail();
    return;
  }
  // Taken out of output_ before it is kept, so that neither Fail nor the destructor calls
  // RemoveOutputFile on an output already handed to KeepOutputFile.
  Archive::OutputFile output = std::move(*output_);
  output_.reset();
  if (!archive_.KeepOutputFile(output, modified)) {
    Fail();
    return;
  }
  extractedFiles_.insert(path);
  ++extracted_;
}

void TarReader::TakeData(const unsigned char* bytes, std::size_t size) {
  if (use_ == DataUse::File) {
    if (!archive_.WriteOutput(*output_, bytes, size)) Fail();
  } else if (use_ == DataUse::ExtendedName) {
    extended_.append(reinterpret_cast<const char*>(bytes), size);
  }
}

void TarReader::EndEntry() {
  if (use_ == DataUse::File) {
    Archive::OutputFile output = std::move(*output_);
    output_.reset();
    std::string path = output.path;
    if (archive_.KeepOutputFile(output, modified_)) {
      extractedFiles_.insert(std::move(path));
      ++extracted_;
    } else {
      Fail();
    }
  } else if (use_ == DataUse::ExtendedName) {
    if (extendedType_ == TarEntryType::LongName) {
      nextName_ = extended_.substr(0, extended_.find('\0'));
    } else if (extendedType_ == TarEntryType::LongLinkName) {
      nextLinkName_ = extended_.substr(0, extended_.find('\0'));
    } else {
      PaxRecords records = ReadPaxRecords(extended_);
      // BeginExtended had set an empty name; without a path record it is withdrawn, and the next
      // header's own name counts again.
      if (records.path.empty()) nextName_.reset();
      else nextName_ = records.path;
      if (!records.linkPath.empty()) nextLinkName_ = records.linkPath;
      nextSparse_ = records.sparse;
    }
  }
  use_ = DataUse::Skip;
}

// Removes the half-written output and ends the work for good, as no state is set after Failed. It
// records no message itself.
void TarReader::Fail() {
  if (output_) archive_.RemoveOutputFile(*output_);
  output_.reset();
  state_ = State::Failed;
}

int Archive::ExtractTar(const char* target, const char* archive) {
  FileHandle file = OpenArchive(archive);
  if (!file.IsValid()) return 0;
  if (!OpenTarget(target)) return 0;
  TarReader reader(*this);
  std::vector<unsigned char> buffer(kReadPiece);
  for (;;) {
    std::int64_t n = file.Read(buffer.data(), buffer.size());
    if (n < 0) status_.Fail(kArchiveCannotOpen, archive);
    if (n <= 0 || !reader.Add(buffer.data(), static_cast<std::size_t>(n))) break;
  }
  // Finish goes first, so that a cut-off archive is reported as such and not as one that held
  // nothing to extract.
  if (reader.Finish() && !status_.failed() && reader.extracted() == 0)
    status_.Fail(kArchiveNothingExtracted);
  return status_.failed() ? 0 : 1;
}
