#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

#include "net/archive/archive.h"
#include "net/archive/tar_format.h"

// Reads tar blocks handed in pieces of any size and extracts each entry through the archive's
// target. Only files and folders are written; a hard link to a file extracted before it
// becomes a copy of that file. Symbolic links, devices and pipes are passed over, as are names
// that could lead outside the target; an entry whose bytes cannot be written as a file (a
// sparse file, a volume's continuation) or a hard link to nothing extracted fails the reading
// with its reason. A GNU long name or a pax path names the entry that follows it (a long link
// name or a pax linkpath its link). Reading ends at the first all-zero block; a header with a
// wrong checksum fails.
class TarReader {
 public:
  explicit TarReader(Archive& archive) : archive_(archive), status_(archive.mutableStatus()) {}
  ~TarReader();  // a file left incomplete is removed
  TarReader(const TarReader&) = delete;
  TarReader& operator=(const TarReader&) = delete;

  // False once the reading failed.
  bool Add(const unsigned char* bytes, std::size_t size);
  // At the end of the input: false when it failed or ended inside an entry.
  bool Finish();
  int extracted() const { return extracted_; }

 private:
  enum class State { Header, Data, Ended, Failed };
  // What the data of the current entry is for.
  enum class DataUse { Skip, File, ExtendedName };

  void ReadHeader();
  void BeginEntry(const TarHeader& header);
  void BeginExtended(const TarHeader& header);
  void CopyLinkedFile(const std::string& path, const std::string& linkName,
                      std::int64_t modified);
  void TakeData(const unsigned char* bytes, std::size_t size);
  void EndEntry();
  void Fail();

  Archive& archive_;
  ArchiveStatus& status_;
  State state_ = State::Header;
  unsigned char block_[kTarBlockSize] = {};
  std::size_t blockFill_ = 0;
  std::uint64_t position_ = 0;  // bytes read so far
  std::uint64_t headerPosition_ = 0;
  std::uint64_t entrySize_ = 0;
  std::uint64_t dataLeft_ = 0;
  std::uint64_t paddingLeft_ = 0;
  DataUse use_ = DataUse::Skip;
  TarEntryType extendedType_ = TarEntryType::Other;
  std::string extended_;  // a long name or pax records being read
  // What extended records said of the next entry: its name (empty when unusable), its link
  // name, whether its data is sparse.
  std::optional<std::string> nextName_;
  std::optional<std::string> nextLinkName_;
  bool nextSparse_ = false;
  std::unordered_set<std::string> extractedFiles_;  // paths written as files in this reading
  std::optional<Archive::OutputFile> output_;
  std::int64_t modified_ = 0;
  int extracted_ = 0;
};
