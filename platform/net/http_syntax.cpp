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

namespace {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Digits only, at most 18 of them (so the value fits 64 bits).
bool ParseLength(std::string_view text, std::int64_t& value) {
  if (text.empty() || text.size() > 18) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

void BodyFraming::TakeHeaderLine(std::string_view line) {
  std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || fault_ != Fault::kNone) return;
  std::string_view name = TrimBlanks(line.substr(0, colon));
  std::string_view value = TrimBlanks(line.substr(colon + 1));
  if (AsciiEqualsNoCase(name, "Content-Length")) {
    std::int64_t length = 0;
    // Two lengths that differ leave the body's end in doubt: that is no answer to read.
    if (!ParseLength(value, length) || (contentLength_ >= 0 && contentLength_ != length))
      fault_ = Fault::kBadLength;
    contentLength_ = length;
  } else if (AsciiEqualsNoCase(name, "Transfer-Encoding")) {
    // Any other coding (or a second one) would hand on bytes that are not the body.
    if (!AsciiEqualsNoCase(value, "chunked") || chunked_) fault_ = Fault::kBadTransferEncoding;
    chunked_ = true;
  }
}
