/*
 * Builds and reads the 512-byte blocks that precede tar entries, and the records of pax headers.
 * Numbers are octal text at fixed offsets, and the checksum covers the whole block with its own
 * field counted as spaces, so writing and checking share TarChecksum. Parsing reduces the many
 * type flags to the few kinds the reader treats differently. Nothing here reads or writes files or
 * keeps state between calls.
 */
#include "net/archive/tar_format.h"

#include <cstdio>
#include <cstring>

namespace {

// Field offsets of the header block.
constexpr std::size_t kName = 0, kMode = 100, kUid = 108, kGid = 116, kSize = 124,
                      kMtime = 136, kChecksum = 148, kTypeflag = 156, kLinkName = 157,
                      kMagic = 257, kVersion = 263, kPrefix = 345;

// "%11o " into the 12-byte field.
void WriteOctal12(unsigned char* field, std::uint64_t value) {
  // Eleven digits are what fits before the closing space; a twelfth would push that space out of
  // the 12 bytes copied. 1000 becomes seven spaces, "1750" and a space.
  if (value > kTarMaxSize) value = kTarMaxSize;
  char text[24];
  std::snprintf(text, sizeof text, "%11llo ", static_cast<unsigned long long>(value));
  std::memcpy(field, text, 12);
}

std::string FieldText(const unsigned char* field, std::size_t width) {
  // A field filled to its last byte has no NUL, so the search is held to the width and the full
  // width then counts.
  const void* nul = std::memchr(field, 0, width);
  std::size_t length = nul ? static_cast<const unsigned char*>(nul) - field : width;
  return std::string(reinterpret_cast<const char*>(field), length);
}

}  // namespace

void WriteTarHeader(const std::string& name, bool isFolder, std::uint64_t size,
                    std::int64_t modified, unsigned char* block) {
  // The zeros supply the NUL after the name and leave the type flag 0. ParseTarHeader therefore
  // knows a folder written here by the "/" at the end of its name.
  std::memset(block, 0, kTarBlockSize);
  std::memcpy(block + kName, name.data(), name.size());
  // Folders are searchable: a reader that applies 644 to a folder could not enter it.
  std::memcpy(block + kMode, isFolder ? "   755 " : "   644 ", 8);
  std::memcpy(block + kUid, "   625 ", 8);
  std::memcpy(block + kGid, "     1 ", 8);
  WriteOctal12(block + kSize, isFolder ? 0 : size);
  WriteOctal12(block + kMtime, isFolder || modified < 0 ? 0 : static_cast<std::uint64_t>(modified));
  char checksum[8];
  // Done once the other fields are in place, as the sum covers them. The largest possible sum, 504
  // * 255 + 8 * 32 = 128776, is 373410 in octal and fits the six digits.
  std::snprintf(checksum, sizeof checksum, "%6o", TarChecksum(block));
  std::memcpy(block + kChecksum, checksum, 6);
  block[kChecksum + 6] = 0;
  block[kChecksum + 7] = ' ';
}

unsigned TarChecksum(const unsigned char* block) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < kTarBlockSize; ++i)
    sum += i >= kChecksum && i < kChecksum + 8 ? ' ' : block[i];
  return sum;
}

bool TarChecksumMatches(const unsigned char* block) {
  return ParseTarOctal(block + kChecksum, 8) == TarChecksum(block);
}

std::uint64_t ParseTarOctal(const unsigned char* field, std::size_t width) {
  std::uint64_t value = 0;
  // Passing over other characters takes care of leading and closing spaces: "   644 " gives 6 * 64
  // + 4 * 8 + 4 = 420. The widest field read here has 12 digits, 36 bits, so the value cannot
  // overflow.
  for (std::size_t i = 0; i < width && field[i] != 0; ++i)
    if (field[i] >= '0' && field[i] <= '7') value = value << 3 | (field[i] - '0');
  return value;
}

TarHeader ParseTarHeader(const unsigned char* block) {
  TarHeader header;
  header.name = FieldText(block + kName, kTarNameSize);
  header.linkName = FieldText(block + kLinkName, kTarNameSize);
  // Only a POSIX header has a name prefix there: GNU's ("ustar  \0") keeps times in it.
  if (std::memcmp(block + kMagic, "ustar", 6) == 0 && std::memcmp(block + kVersion, "00", 2) == 0) {
    // A prefix "usr/share" and a name "doc/a" give "usr/share/doc/a"; FieldText copes with a
    // prefix that fills its 155 bytes.
    std::string prefix = FieldText(block + kPrefix, 155);
    if (!prefix.empty()) header.name = prefix + "/" + header.name;
  }
  // A set top bit marks a binary size. Octal reading would give a wrong number and so a wrong
  // place for the next header; the reader refuses such an entry.
  header.sizeReadable = (block[kSize] & 0x80) == 0;
  header.size = header.sizeReadable ? ParseTarOctal(block + kSize, 12) : 0;
  header.modified = static_cast<std::int64_t>(ParseTarOctal(block + kMtime, 12));
  switch (block[kTypeflag]) {
    case 0:
    case '0':
    case '7':  // contiguous file
      header.type = !header.name.empty() && header.name.back() == '/' ? TarEntryType::Folder
                                                                       : TarEntryType::File;
      break;
    case '1':
      header.type = TarEntryType::HardLink;
      break;
    case '5':
    case 'D':
      header.type = TarEntryType::Folder;
      break;
    case 'L':
      header.type = TarEntryType::LongName;
      break;
    case 'K':
      header.type = TarEntryType::LongLinkName;
      break;
    case 'S':
    case 'M':
      header.type = TarEntryType::Unextractable;
      break;
    case 'x':
      header.type = TarEntryType::PaxHeader;
      break;
    default:  // links, devices, pipes, global pax records, volume labels...
      header.type = TarEntryType::Other;
  }
  return header;
}

PaxRecords ReadPaxRecords(const std::string& data) {
  PaxRecords records;
  std::size_t at = 0;
  // "17 path=photos/a\n" is 17 bytes, counting its own digits: the space is at 2, the record is
  // the 14 bytes from 3, and the next one starts at 17. A malformed record ends the loop, and what
  // earlier records gave is kept.
  while (at < data.size()) {
    std::size_t space = data.find(' ', at);
    if (space == std::string::npos) break;
    std::size_t length = 0;
    for (std::size_t i = at; i < space; ++i) {
      // Stopping once the length exceeds the data keeps a long run of digits from overflowing it.
      if (data[i] < '0' || data[i] > '9' || length > data.size()) return records;
      length = length * 10 + static_cast<std::size_t>(data[i] - '0');
    }
    // The length must reach past its own space and stay within the data. This also rules out 0,
    // with which the loop would not move on.
    if (length <= space - at || length > data.size() - at) break;
    std::string record = data.substr(space + 1, at + length - space - 1);
    if (!record.empty() && record.back() == '\n') record.pop_back();
    if (record.compare(0, 5, "path=") == 0) records.path = record.substr(5);
    if (record.compare(0, 9, "linkpath=") == 0) records.linkPath = record.substr(9);
    if (record.compare(0, 11, "GNU.sparse.") == 0) records.sparse = true;
    at += length;
  }
  return records;
}
