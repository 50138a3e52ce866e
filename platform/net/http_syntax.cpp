#include "platform/net/http_syntax.h"

#include <cstring>

#include "platform/text_encoding.h"

bool IsHttpToken(std::string_view name) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum && (c == 0 || !std::strchr("!#$%&'*+-.^_`|~", c))) return false;
  }
  return true;
}

bool IsSafeHeaderValue(std::string_view value) {
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool IsSafeRequestTarget(std::string_view target) {
  if (target.empty()) return false;
  for (unsigned char c : target)
    if (c < 0x21) return false;
  return true;
}

bool IsIdentityHeader(std::string_view name) {
  return AsciiEqualsNoCase(name, "Cookie") || AsciiEqualsNoCase(name, "Authorization") ||
         (name.size() >= 2 && AsciiEqualsNoCase(name.substr(0, 2), "X-"));
}
