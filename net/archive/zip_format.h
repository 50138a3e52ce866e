#pragma once
#include <cstdint>
#include <ctime>
#include <string>

// The zip format's records, numbers little-endian.

constexpr std::uint32_t kZipLocalSignature = 0x04034B50;    // "PK\3\4"
constexpr std::uint32_t kZipCentralSignature = 0x02014B50;  // "PK\1\2"
constexpr std::uint32_t kZipEndSignature = 0x06054B50;      // "PK\5\6"
constexpr std::uint32_t kZipDescriptorSignature = 0x08074B50;
constexpr std::uint32_t kZipSplitMark = 0x30304B50;  // "PK00"
constexpr std::size_t kZipLocalHeaderSize = 30;
constexpr std::size_t kZipCentralHeaderSize = 46;
constexpr std::size_t kZipEndRecordSize = 22;
constexpr std::uint16_t kZipVersion = 20;
constexpr std::uint16_t kZipMethodStored = 0;
constexpr std::uint16_t kZipMethodDeflated = 8;
constexpr std::uint16_t kZipFlagEncrypted = 1 << 0;
constexpr std::uint16_t kZipFlagDescriptor = 1 << 3;
constexpr std::uint16_t kZipFlagUtf8Name = 1 << 11;
// "Made by" Unix (3 in the high byte): readers take the names as they are (UTF-8 here) and
// the Unix modes from the external attributes' high half; the low byte keeps the DOS bits.
constexpr std::uint16_t kZipMadeByUnix = 3 << 8 | kZipVersion;
constexpr std::uint32_t kZipFileAttributes = 0x81B60020;    // -rw-rw-rw-, archive bit
constexpr std::uint32_t kZipFolderAttributes = 0x41FF0010;  // drwxrwxrwx, folder bit

inline std::uint16_t ReadLe16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline std::uint32_t ReadLe32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
inline void WriteLe16(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
inline void WriteLe32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

struct DosDateTime {
  std::uint16_t time = 0;
  std::uint16_t date = 0;
};
// Seconds since 1970 (UTC) as the local DOS date and time (2-second steps, 1980 to 2107; times
// outside are clamped).
DosDateTime ToDosDateTime(std::int64_t seconds);
// The local DOS date and time back as seconds since 1970; 0 when it is not a valid date.
std::int64_t FromDosDateTime(DosDateTime dos);

// The fields a local header and a central record share.
struct ZipEntryHeader {
  std::uint16_t flags = 0;
  std::uint16_t method = kZipMethodDeflated;
  DosDateTime modified;
  std::uint32_t crc = 0;
  std::uint32_t compressedSize = 0;
  std::uint32_t size = 0;
  std::string name;
  bool isFolder = false;
  unsigned permissions = 0;  // the file's rwx bits; 0 when unknown (then 0666, a folder 0777)
  std::uint32_t localHeaderOffset = 0;
};

// The external attributes: the Unix type and permissions above the DOS archive or folder bit.
std::uint32_t ZipExternalAttributes(const ZipEntryHeader& entry);

// The 30-byte local header (without the name).
void WriteZipLocalHeader(const ZipEntryHeader& entry, unsigned char* out);
// The 46-byte central record (without the name).
void WriteZipCentralHeader(const ZipEntryHeader& entry, unsigned char* out);
void WriteZipEndRecord(std::uint16_t entries, std::uint32_t directorySize,
                       std::uint32_t directoryOffset, unsigned char* out);
