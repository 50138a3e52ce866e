#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The tar header block: the old Unix layout as this module writes it, and what its reader takes
// from the later ustar, GNU and pax additions.

constexpr std::size_t kTarBlockSize = 512;
constexpr std::size_t kTarNameSize = 100;  // the name and its NUL
// Eleven octal digits: sizes below 8 GiB.
constexpr std::uint64_t kTarMaxSize = (std::uint64_t{1} << 33) - 1;

// A header for a file (size and last write time) or a folder (name ending in "/", size and
// time 0); the name must be shorter than kTarNameSize.
void WriteTarHeader(const std::string& name, bool isFolder, std::uint64_t size,
                    std::int64_t modified, unsigned char* block);

// The unsigned byte sum of the block with the checksum field counted as eight spaces.
unsigned TarChecksum(const unsigned char* block);
// True when the block's checksum field holds TarChecksum(block).
bool TarChecksumMatches(const unsigned char* block);
// Octal digits up to the field's first NUL or its end; other characters are passed over.
std::uint64_t ParseTarOctal(const unsigned char* field, std::size_t width);

enum class TarEntryType {
  File,
  Folder,        // also GNU's dump folder ('D'), whose data lists its contents
  HardLink,      // another name for a file earlier in the archive
  LongName,      // GNU: the data is the next entry's name
  LongLinkName,  // GNU: the data is the next entry's link name
  PaxHeader,     // pax records for the next entry
  Unextractable,  // data that is not the file's bytes: GNU sparse files, volume continuations
  Other,         // links, devices, pipes, labels, global pax records: passed over
};

struct TarHeader {
  std::string name;      // with the prefix of a POSIX ustar header ("ustar\0" "00")
  std::string linkName;  // what a link names
  std::uint64_t size = 0;
  std::int64_t modified = 0;
  TarEntryType type = TarEntryType::Other;
  bool sizeReadable = true;  // false for a binary (base-256) size
};
TarHeader ParseTarHeader(const unsigned char* block);

// What pax extended header data ("LEN key=VALUE\n" records) says of the next entry.
struct PaxRecords {
  std::string path;      // empty when none
  std::string linkPath;  // empty when none
  bool sparse = false;   // GNU sparse records: the data is a map and pieces, not the bytes
};
PaxRecords ReadPaxRecords(const std::string& data);
