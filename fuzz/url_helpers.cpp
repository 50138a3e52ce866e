// Resolves and decodes arbitrary URLs: the first line is the base, the rest the reference.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/str_buf.h"
#include "foundation/url_helpers.h"
#include "platform/cstring.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t cut = text.find('\n');
  std::string base = text.substr(0, cut);
  std::string reference = cut == std::string::npos ? "" : text.substr(cut + 1);
  StrBuf out(0);
  ResolveUrl(base.c_str(), reference.c_str(), out);
  CString decoded(text.c_str());
  UrlDecode(decoded);
  return 0;
}
