/*
 * Turns an error code and its arguments into the status text. Fail in the header lets only the
 * first error through and converts its arguments; Record then looks the code up in the table and
 * formats the text.
 */
#include "net/archive/archive_status.h"

#include <cstdarg>
#include <cstdio>

namespace {

// One row of the table: a code and its printf format. The arguments given to Fail must match the
// format in number, order and kind, because the compiler does not check them through the variadic
// call.
struct ErrorText {
  int code;
  const char* format;
};

// Numbers are passed as long long, texts as C strings.
constexpr ErrorText kErrorTexts[] = {
    {kArchiveNotValidZip, "Archive file is not a valid zip file[header]."},
    {kArchiveCannotCreate, "Cannot create archive file."},
    {kArchiveBadSizes, "Compressed header is not correct[Compressed size: %lld, Uncompressed size: %lld]."},
    {kArchiveDataPastEnd, "File size is not correct.[Pos:%lld Compressed size:%lld File size:%lld]"},
    {kArchiveCannotOpen, "Cannot open archive file[%s]."},
    {kArchiveEmpty, "Archive file is empty."},
    {kArchiveCannotListFolder, "Cannot find source file."},
    {kArchiveCannotOpenSource, "Cannot open file[%s]."},
    {kArchiveNoMemory, "Cannot alloc memory."},
    {kArchiveNoSource, "There is no file."},
    {kArchiveSameAsSource, "Archive file is same as the input file."},
    {kArchiveBadSignature, "Incorrect signature of header[%08llX]."},
    {kArchiveCannotWrite, "Cannot write archive file."},
    {kArchiveDamagedEntry, "Entry data is damaged[%s]."},
    {kArchiveWrongCrc, "CRC-32 does not match[%s]."},
    {kArchiveOverLimit, "Extracting would write more than %lld bytes[%s]."},
    {kArchiveCannotCreateFile, "Cannot create file[%s]."},
    {kArchiveNameTooLong, "Name is too long for a tar header[%s]."},
    {kArchiveFileTooLarge, "File is too large for the archive[%s]."},
    {kArchiveUnsupportedEntry, "Entry is encrypted or uses an unknown method[%s]."},
    {kArchiveNotGzip, "Archive file is not a gzip file this reader supports."},
    {kArchiveGzipWithoutName, "Gzip file holds no file name."},
    {kArchiveDamagedTarHeader, "Tar header is damaged[Pos:%lld]."},
    {kArchiveNothingExtracted, "Archive holds no entry to extract."},
    {kArchiveTooManyEntries, "Too many entries for a zip archive."},
    {kArchiveLongerThanClaimed, "Data is longer than the size its archive claims[%s]."},
    {kArchiveUnextractable, "Entry cannot be extracted: it is a sparse file or a volume part[%s]."},
    {kArchiveDanglingHardLink, "Hard link to a file that was not extracted before it[%s]."},
};

}  // namespace

// Integers arrive as long long and texts as char pointers, so the formats may use only the long
// long conversions and %s. For kArchiveOverLimit the limit fills %lld and the path fills %s, in
// that order.
void ArchiveStatus::Record(int errorCode, ...) {
  code = errorCode;
  // A code without a row in the table keeps this empty text, but still counts as a failure.
  text.clear();
  for (const ErrorText& entry : kErrorTexts) {
    if (entry.code != errorCode) continue;
    char buffer[1004];
    va_list args;
    va_start(args, errorCode);
    // A longer text, such as one with a very long path, is cut to 1003 characters and the closing
    // null.
    std::vsnprintf(buffer, sizeof buffer, entry.format, args);
    va_end(args);
    text = buffer;
  }
}
