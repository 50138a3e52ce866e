/*
 * Encodes, decodes and takes apart URLs and file paths as plain bytes, without resolving or
 * opening anything. The encoders share AppendEscaped and differ in which bytes they leave alone;
 * UrlDecode turns escapes back into bytes and makes the result valid UTF-8. The path functions cut
 * at the last separator or dot and accept both slash directions.
 */
#include "foundation/url_helpers.h"

#include <cstring>
#include <string>
#include <string_view>

#include "foundation/encoders.h"
#include "foundation/text_helpers.h"
#include "platform/text_encoding.h"

namespace {

const char kHex[] = "0123456789ABCDEF";

// b must be unsigned so that the shift gives an index from 0 to 15; the byte 0xE9 becomes "%E9".
void AppendEscaped(std::string& out, unsigned char b) {
  out += '%';
  out += kHex[b >> 4];
  out += kHex[b & 0x0F];
}


// Slashes of both kinds stay, so a path keeps its structure. "%" does not, so encoding a text
// twice changes it again.
bool KeptByUrlEncode(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '.' || c == '/' || c == '\\' || c == '_';
}

std::string UrlEncoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (KeptByUrlEncode(c))
      out += c;
    else
      AppendEscaped(out, static_cast<unsigned char>(c));
  }
  return out;
}

}  // namespace

// Only the scheme and its colon are tested, whereas UrlOrigin also demands the two slashes.
bool IsHttpUrl(std::string_view url) {
  return AsciiStartsWithNoCase(url, "http:") || AsciiStartsWithNoCase(url, "https:");
}

// Brings equal origins to equal text: under http the authority "u@Host:080" ends as "host:80", the
// same as plain "host". Whatever has no origin gives an empty string.
std::string UrlOrigin(std::string_view url) {
  const bool secure = AsciiStartsWithNoCase(url, "https://");
  if (!secure && !AsciiStartsWithNoCase(url, "http://")) return {};
  std::string_view authority = url.substr(secure ? 8 : 7);
  // The cut comes before the search for "@", so that an "@" in the path or query is not taken for
  // the end of the user part.
  authority = authority.substr(0, authority.find_first_of("/?#\\"));
  if (size_t at = authority.rfind('@'); at != std::string_view::npos)
    authority = authority.substr(at + 1);
  // A bracketed IPv6 host holds colons of its own.
  size_t portColon = authority.rfind(':');
  // In "[::1]" the last colon has a "]" after it and so belongs to the address; in "[::1]:80" it
  // does not and starts the port.
  if (portColon != std::string_view::npos && authority.find(']', portColon) != std::string_view::npos)
    portColon = std::string_view::npos;
  std::string_view host = authority.substr(0, portColon);
  std::string_view port =
      portColon == std::string_view::npos ? std::string_view() : authority.substr(portColon + 1);
  if (host.empty() || port.find_first_not_of("0123456789") != std::string_view::npos) return {};
  while (port.size() > 1 && port[0] == '0') port.remove_prefix(1);
  if (port.empty()) port = secure ? "443" : "80";
  return std::string(secure ? "https://" : "http://") + AsciiLower(host) + ":" + std::string(port);
}

std::string LocalPathOfUrl(std::string_view url) {
  if (!AsciiStartsWithNoCase(url, "file://")) return std::string(url);
  std::string_view rest = url.substr(7);
  std::string out;
  out.reserve(rest.size());
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size()) {
      int hi = HexDigitValue(rest[i + 1]), lo = HexDigitValue(rest[i + 2]);
      // "%00" stays as written, which keeps a zero byte out of the path.
      if (hi >= 0 && lo >= 0 && (hi | lo) != 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    // "/C|/a%20b" after the scheme becomes "/C:/a b". Only a literal bar is changed, not one
    // decoded from "%7C".
    out += rest[i] == '|' ? ':' : rest[i];
  }
  return out;
}

void UrlEncode(CString& text) { text.str() = UrlEncoded(text.str()); }

// "%" is left alone, so escapes already present are not escaped again.
void UrlEncodeSpaces(CString& text) {
  std::string out;
  out.reserve(text.str().size());
  for (char c : text.str()) {
    auto b = static_cast<unsigned char>(c);
    if (b == ' ' || b < 0x20 || b >= 0x7F)
      AppendEscaped(out, b);
    else
      out += c;
  }
  text.str() = std::move(out);
}

void UrlDecode(CString& text) {
  std::string out;
  out.reserve(text.str().size());
  bool escape = false;
  int digits = 0;
  int value = 0;
  for (char c : text.str()) {
    // A "%" starts a new escape even inside an unfinished one, so "%4%41" gives "A". An escape cut
    // off by the end of the text is dropped.
    if (c == '%') {
      escape = true;
      digits = 0;
      value = 0;
    } else if (!escape) {
      out += c;
    } else if (HexDigitValue(c) >= 0) {
      value = value * 16 + HexDigitValue(c);
      if (++digits == 2) {
        out += static_cast<char>(value);
        escape = false;
      }
    } else {
      escape = false;  // the character and the digits so far are dropped
    }
  }
  text.str() = MakeValidUtf8(out);
}

void AppendUrlParam(CString& url, const char* name, const char* value) {
  std::string& s = url.str();
  s += s.find('?') == std::string::npos ? '?' : '&';
  s += UrlEncoded(name ? name : "");
  s += '=';
  s += UrlEncoded(value ? value : "");
}

void EnsureTrailingSlash(CString& text) {
  std::string& s = text.str();
  if (!s.empty() && s.back() != '/') s += '/';
}

// The folder keeps its separator, so folder and file name together give the path again. Both are
// emptied first, so path must not point into either.
void SplitPath(const char* path, CString* folder, CString* fileName) {
  if (folder) folder->Empty();
  if (fileName) fileName->Empty();
  if (!path) return;
  std::string_view p(path);
  size_t cut = p.find_last_of("/\\");
  if (cut == std::string_view::npos) {
    if (fileName) *fileName = CString(p);
    return;
  }
  if (folder) *folder = CString(p.substr(0, cut + 1));
  if (fileName) *fileName = CString(p.substr(cut + 1));
}

void GetFileExtension(const char* path, CString& extension) {
  extension.Empty();
  if (!path) return;
  std::string_view p(path);
  size_t dot = p.rfind('.');
  if (dot == std::string_view::npos) return;
  std::string_view tail = p.substr(dot + 1);
  // A separator after the dot means that the dot belongs to a folder, as in "a.b/c".
  if (tail.find_first_of("/\\") != std::string_view::npos) return;
  extension = CString(tail);
}

bool SanitizeFileName(CString& text) {
  std::string& s = text.str();
  std::erase_if(s, [](char c) {
    // The cast keeps UTF-8 bytes, which may be negative as char. Zero is caught by the first test;
    // strchr would match it with its terminator.
    return static_cast<unsigned char>(c) < 0x20 || std::strchr("\"*/:<>?\\|", c) != nullptr;
  });
  // Checked after the removal, which can itself leave a dot name: "./" becomes ".".
  if (s.empty() || s == "." || s == "..") {
    s.clear();
    return false;
  }
  return true;
}
