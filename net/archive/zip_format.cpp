/*
 * Lays out zip records field by field at fixed offsets and converts between seconds and DOS dates.
 * The local header and the central record get their common part from one helper, each at its own
 * offset. The caller supplies a buffer of the record's full size and writes the entry's name after
 * it.
 */
#include "net/archive/zip_format.h"

DosDateTime ToDosDateTime(std::int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!::localtime_r(&t, &local)) return {};
  int year = local.tm_year + 1900;
  if (year < 1980) return {0, (1 << 5) | 1};  // 1980-01-01 00:00
  // The latest time the fields can hold, 2107-12-31 23:59:58.
  if (year > 2107) return {(23 << 11) | (59 << 5) | 29, (127 << 9) | (12 << 5) | 31};
  DosDateTime dos;
  // 13:45:31 becomes 13, 45 and 15, packed as 0x6DAF; the odd second is lost. The date 2024-05-17
  // becomes 44, 5 and 17, packed as 0x58B1.
  dos.time = static_cast<std::uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
  dos.date = static_cast<std::uint16_t>((year - 1980) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
  return dos;
}

std::int64_t FromDosDateTime(DosDateTime dos) {
  std::tm local{};
  local.tm_year = (dos.date >> 9) + 80;
  local.tm_mon = ((dos.date >> 5) & 15) - 1;
  local.tm_mday = dos.date & 31;
  local.tm_hour = dos.time >> 11;
  local.tm_min = (dos.time >> 5) & 63;
  local.tm_sec = (dos.time & 31) * 2;
  local.tm_isdst = -1;  // the local rule of that day
  // mktime would shift month 0 or day 0 into a neighbouring month instead of refusing it. An
  // all-zero date, which stands for an unknown time, ends here as 0.
  if (local.tm_mon < 0 || local.tm_mon > 11 || local.tm_mday == 0) return 0;
  std::time_t t = std::mktime(&local);
  return t < 0 ? 0 : static_cast<std::int64_t>(t);
}

namespace {

// From "version needed to extract" to "extra field length": the 26 bytes a local header and a
// central record share.
void WriteSharedFields(const ZipEntryHeader& entry, unsigned char* out) {
  WriteLe16(out, kZipVersion);
  WriteLe16(out + 2, entry.flags);
  WriteLe16(out + 4, entry.method);
  WriteLe16(out + 6, entry.modified.time);
  WriteLe16(out + 8, entry.modified.date);
  WriteLe32(out + 10, entry.crc);
  WriteLe32(out + 14, entry.compressedSize);
  WriteLe32(out + 18, entry.size);
  WriteLe16(out + 22, static_cast<std::uint16_t>(entry.name.size()));
  WriteLe16(out + 24, 0);  // extra field
}

}  // namespace

void WriteZipLocalHeader(const ZipEntryHeader& entry, unsigned char* out) {
  WriteLe32(out, kZipLocalSignature);
  WriteSharedFields(entry, out + 4);
}

void WriteZipCentralHeader(const ZipEntryHeader& entry, unsigned char* out) {
  WriteLe32(out, kZipCentralSignature);
  WriteLe16(out + 4, kZipMadeByUnix);
  // The shared fields start 2 bytes later than in a local header, because the "made by" version
  // comes first.
  WriteSharedFields(entry, out + 6);
  WriteLe16(out + 32, 0);  // comment
  WriteLe16(out + 34, 0);  // disk
  WriteLe16(out + 36, entry.isFolder ? 0 : 1);
  WriteLe32(out + 38, ZipExternalAttributes(entry));
  WriteLe32(out + 42, entry.localHeaderOffset);
}

std::uint32_t ZipExternalAttributes(const ZipEntryHeader& entry) {
  std::uint32_t standing = entry.isFolder ? kZipFolderAttributes : kZipFileAttributes;
  // For a file with 0644 the mask leaves 0x80000020, and the permissions add 0x01A40000, giving
  // 0x81A40020.
  if (entry.permissions == 0) return standing;
  // Keep the type bits (S_IFDIR or S_IFREG) and the DOS bit of the standing value.
  return (standing & 0xF000FFFF) | (entry.permissions & 0777) << 16;
}

void WriteZipEndRecord(std::uint16_t entries, std::uint32_t directorySize,
                       std::uint32_t directoryOffset, unsigned char* out) {
  WriteLe32(out, kZipEndSignature);
  WriteLe16(out + 4, 0);
  WriteLe16(out + 6, 0);
  // Both counts are the same, since the archive is a single disk: one is for this disk, one for
  // the whole.
  WriteLe16(out + 8, entries);
  WriteLe16(out + 10, entries);
  WriteLe32(out + 12, directorySize);
  WriteLe32(out + 16, directoryOffset);
  WriteLe16(out + 20, 0);
}
