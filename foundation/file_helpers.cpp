/*
 * Answers questions about paths, loads files as raw bytes or as decoded text, creates folder
 * chains and sorts fixed-size string slots. The loaders read the whole file into a local string
 * first and hand it to the caller's output only once reading has succeeded. Text loading picks its
 * decoder from the first bytes, then from whether the content is valid UTF-8.
 */
#include "foundation/file_helpers.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "foundation/folder_deletion.h"
#include "foundation/str_buf.h"
#include "platform/system/file_system.h"
#include "platform/text_encoding.h"

namespace {

// Each byte maps to one UTF-16 unit, so this decoder accepts any input and can serve as the last
// resort.
std::u16string FromWindows1252(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) out += Windows1252ToUnicode(c);
  return out;
}

// UTF-16 units after a two-byte mark, up to the first zero unit; an odd last byte is dropped.
std::u16string FromUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string out;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // The byte order decides which of the pair is the low half: 41 00 in little-endian and 00 41
    // in big-endian both give "A".
    auto lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
    auto hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
    char16_t unit = static_cast<char16_t>(hi << 8 | lo);
    if (unit == 0) break;
    out += unit;
  }
  return out;
}

bool EndsWithSeparator(std::string_view path) {
  return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

}  // namespace

bool FileExists(const char* path) {
  FileStatus status;
  return path && GetFileStatus(path, status);
}

bool IsDirectory(const char* path) {
  if (!path || !*path) return false;
  std::string_view text = path;
  // Decided by the text alone, so such a path counts as a folder even when nothing exists there.
  if (EndsWithSeparator(text)) return true;
  std::size_t slash = text.rfind('/');
  std::string_view last = slash == std::string_view::npos ? text : text.substr(slash + 1);
  if (last == "." || last == "..") return false;
  FileStatus status;
  return GetFileStatus(path, status) && status.isDirectory;
}

int ReadFileToString(const char* path, StrBuf& out) {
  if (!path) return 0;
  // A string holds less than 2 GiB: a larger file is a failure, not a silent empty read.
  FileStatus status;
  // Checked before reading so that a huge file is not loaded just to be refused. If the status
  // cannot be had, the size check after reading still applies.
  if (GetFileStatus(path, status) && status.size > static_cast<std::uint64_t>(INT_MAX)) return 0;
  std::string bytes;
  if (!ReadWholeFile(path, bytes) || bytes.size() > static_cast<std::size_t>(INT_MAX)) return 0;
  out.AssignBytes(bytes.data(), static_cast<int>(bytes.size()));
  return 1;
}

int ReadTextFileToBstr(const char* path, BSTR& out) {
  std::string bytes;
  if (!path || !ReadWholeFile(path, bytes)) return 0;
  std::string_view view = bytes;
  std::u16string text;
  // The marks are tested before the UTF-8 check and cut off, so they do not reach the text. An
  // empty file matches none of them.
  if (view.substr(0, 2) == "\xFF\xFE") {
    text = FromUtf16(view.substr(2), false);
  } else if (view.substr(0, 2) == "\xFE\xFF") {
    text = FromUtf16(view.substr(2), true);
  } else if (view.substr(0, 3) == "\xEF\xBB\xBF") {
    text = Utf8ToUtf16(view.substr(3));
  } else if (IsValidUtf8(view)) {
    text = Utf8ToUtf16(view);
  } else {
    text = FromWindows1252(view);
  }
  // The length is passed explicitly, so zero characters inside UTF-8 or Windows-1252 text do not
  // shorten the string. The old value of out is overwritten without being freed, so it must own
  // nothing.
  out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return out ? 1 : 0;
}

void GetFileExtensionBuf(const char* fileName, std::string& out) {
  out.clear();
  if (!fileName) return;
  std::string_view name = fileName;
  // "archive.tar.gz" gives "gz", and a name ending in "." gives an empty text.
  std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) out = name.substr(dot + 1);
}

bool CreateDirectoryPath(const char* path, int deleteFirst) {
  if (!path || !*path) return false;
  std::string full = path;
  if (deleteFirst) DeleteTree(path);
  // The search starts at 1 so that a leading "/" does not produce an empty name, and the test
  // below skips doubled separators. "/a//b/c" creates "/a", then "/a//b", and the full path after
  // the loop.
  for (std::size_t slash = full.find('/', 1); slash != std::string::npos;
       slash = full.find('/', slash + 1)) {
    if (full[slash - 1] != '/') CreateDirectory(full.substr(0, slash));
  }
  CreateDirectory(full);
  // Results of the single steps are not looked at, as a folder may already exist; only the final
  // state decides the answer.
  FileStatus status;
  return GetFileStatus(full, status) && status.isDirectory;
}

void SortFixedStrings(char* strings, int count, int stride) {
  if (!strings || count < 2 || stride <= 0) return;
  auto slot = [&](int i) { return strings + static_cast<std::size_t>(i) * stride; };
  // strnlen stops at the slot's end, so a string without a terminator is not read into its
  // neighbour.
  auto text = [&](int i) { return std::string_view(slot(i), strnlen(slot(i), stride)); };
  std::string held(static_cast<std::size_t>(stride), '\0');
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = 0; i + 1 < count; ++i) {
      // Equal strings are not swapped, which keeps their order and lets the passes come to an end.
      if (text(i).compare(text(i + 1)) <= 0) continue;  // unsigned bytes, like strcmp
      // Whole slots are exchanged, so bytes stored after a string's terminator travel with it.
      std::memcpy(held.data(), slot(i), stride);
      std::memcpy(slot(i), slot(i + 1), stride);
      std::memcpy(slot(i + 1), held.data(), stride);
      swapped = true;
    }
  }
}
