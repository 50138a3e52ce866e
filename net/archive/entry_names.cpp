/*
 * Turns the name an archive gives an entry into a path that stays inside the target, or refuses
 * it, and answers two small questions about names, byte by byte and without touching the disk.
 */
#include "net/archive/entry_names.h"

#include <algorithm>

std::optional<std::string> ContainedEntryPath(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return std::nullopt;
  std::string path;
  std::size_t start = 0;
  // A name ending in a separator gets one more pass with an empty component, which adds nothing:
  // "a\.\b//c/" gives "a/b/c" here and regains its final "/" below.
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view component = name.substr(start, end - start);
    if (component == "..") return std::nullopt;
    if (component == ".") component = {};  // "./a.txt" is "a.txt": tar -C dir -cf x.tar .
    // Unsigned, so that UTF-8 bytes from 0x80 up do not compare below 0x20.
    for (unsigned char c : component)
      if (c < 0x20 || c == 0x7F || c == ':') return std::nullopt;
    if (!component.empty()) {
      if (!path.empty()) path += '/';
      path += component;
    }
    start = end + 1;
  }
  if (path.empty()) return std::nullopt;
  char last = name.back();
  if (last == '/' || last == '\\') path += '/';
  return path;
}

std::string_view LastPathComponent(std::string_view path) {
  std::size_t cut = path.find_last_of("/\\:");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

bool HasNonAsciiByte(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char c) { return (c & 0x80) != 0; });
}
