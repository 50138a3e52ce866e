#pragma once
#include <cstdint>
#include <string_view>

// What may go into the text of an HTTP request, for both transports: nothing a caller hands in
// can end a line early or start a header of its own.

// A header name: one or more token characters (letters, digits and !#$%&'*+-.^_`|~).
bool IsHttpToken(std::string_view name);
// A header value: no CR, LF or NUL.
bool IsSafeHeaderValue(std::string_view value);
// A URL or request path: not empty, and no byte below 0x21 (blanks and control characters).
bool IsSafeRequestTarget(std::string_view target);
// Whether the header is one that identifies the user to a host (Cookie, Authorization and
// every "X-" header): such headers are not sent on when a redirect leads to another host.
bool IsIdentityHeader(std::string_view name);

// What the header lines of one answer say about where its body ends, read the same way by
// both transports. Content-Length is digits only (at most 18); two lines of it must agree.
// Transfer-Encoding may only be "chunked", which then marks the body's end in place of
// Content-Length.
class BodyFraming {
 public:
  enum class Fault { kNone, kBadLength, kBadTransferEncoding };

  // One header line, without its line end; the status line is not one.
  void TakeHeaderLine(std::string_view line);

  Fault fault() const { return fault_; }
  bool chunked() const { return chunked_; }
  // -1 when the head names none, or the body is chunked.
  std::int64_t contentLength() const { return chunked_ ? -1 : contentLength_; }

 private:
  Fault fault_ = Fault::kNone;
  bool chunked_ = false;
  std::int64_t contentLength_ = -1;
};
