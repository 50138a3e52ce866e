#pragma once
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
