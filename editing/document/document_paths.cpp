#include <cstdlib>
#include <string>

#include "editing/document/document.h"
#include "layout/tree/element.h"

namespace {
// A step's name or index of this length or more ends the path.
constexpr std::size_t kMaxField = 100;
}  // namespace

Element* DOCUMENT::GetElementByPath(const char* path) const {
  if (!path) return nullptr;
  const std::string text(path);
  Element* found = nullptr;
  bool first = true;
  // Each step '/name[n]' is read while its "/" stands more than three characters before the end.
  for (std::size_t slash = text.find('/'); slash != std::string::npos && slash + 3 < text.size();
       slash = text.find('/', slash + 1)) {
    std::size_t open = text.find_first_of("[/]", slash + 1);
    if (open == std::string::npos || text[open] != '[') return found;
    std::size_t close = text.find_first_of("]/[", open + 1);
    if (close == std::string::npos || text[close] != ']') return found;
    const std::string name = text.substr(slash + 1, open - slash - 1);
    const std::string index = text.substr(open + 1, close - open - 1);
    if (name.size() >= kMaxField || index.size() >= kMaxField) return found;
    int n = std::atoi(index.c_str());
    if (n <= 0 || name.empty()) return found;
    if (first) {
      if (name != "body") return nullptr;
      found = root;
      first = false;
    } else {
      found = found ? found->FindChildByTagName(CString(name), n) : nullptr;
      if (!found) return nullptr;
    }
    slash = close;
  }
  return found;
}
