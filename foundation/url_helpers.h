#pragma once
#include <string>
#include <string_view>

#include "platform/bstr.h"
#include "platform/cstring.h"

class StrBuf;

// URLs, paths and file names. Encoding works on the UTF-8 bytes ("é" gives "%C3%A9").

// Every byte except A-Z, a-z, 0-9, "-", ".", "/", "\" and "_" becomes "%XX".
void UrlEncode(CString& text);
// Spaces, control characters (0x00-0x1F, 0x7F) and bytes 0x80-0xFF become "%XX"; run on every
// URL before it is requested, so that no CR or LF reaches a request line.
void UrlEncodeSpaces(CString& text);
// Decodes "%XX"; an unfinished escape is dropped. The result is made valid UTF-8 (bytes that do
// not form UTF-8 are taken as Windows-1252).
void UrlDecode(CString& text);
// Appends "?" (or "&" when the URL holds one), the encoded name, "=" and the encoded value.
void AppendUrlParam(CString& url, const char* name, const char* value);
void EnsureTrailingSlash(CString& text);
// Splits at the last "/" or "\" (the folder keeps it); either output may be null.
void SplitPath(const char* path, CString* folder, CString* fileName);
// The text after the last "."; empty when there is none or a separator follows it.
void GetFileExtension(const char* path, CString& extension);
// Removes the characters " * / : < > ? \ | and control characters. Returns false, leaving the
// text empty, when no usable name remains ("", "." or "..").
bool SanitizeFileName(CString& text);

// Whether the URL starts with "http:" or "https:" (any case): an address only the network gives.
bool IsHttpUrl(std::string_view url);
// The local path a URL stands for. A "file://" URL (any case) loses the prefix, "|" is read as
// ":" and percent-escapes are decoded ("file:///tmp/a%20b.png" is "/tmp/a b.png"); a malformed
// escape, and "%00" (which would cut the path), stay as written. Any other text is a path as it
// stands.
std::string LocalPathOfUrl(std::string_view url);
// Who an "http:" or "https:" URL talks to: "scheme://host:port" in lower case with the port
// written out (80 or 443 when the URL names none); user information before an "@" is not part
// of it. Empty for any other URL and for one without a host.
std::string UrlOrigin(std::string_view url);

// The absolute URL of reference against base. Returns 0 with an empty result when either is
// null, else 1.
int ResolveUrl(const char* base, const char* reference, StrBuf& out);
int ResolveUrlBstr(const char* base, const char* reference, Bstr& out);
