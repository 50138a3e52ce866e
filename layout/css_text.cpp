/*
 * Provides ASCII case folding, trimming, cutting, splitting and CSS escape decoding for text held
 * in UTF-8. Functions that return views point into the caller's text, so that text has to outlive
 * them; folding and decoding return new strings. Case folding leaves bytes outside A to Z alone,
 * so multi-byte characters come through unchanged and compare exactly.
 */
#include "layout/css_text.h"

namespace {

char LowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Code points that cannot be encoded become U+FFFD first, so the branches see only valid ones.
// U+20AC takes the three-byte branch: 0xE2, 0x82, 0xAC.
void AppendUtf8(std::string& out, unsigned cp) {
  if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerChar(c);
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerChar(a[i]) != LowerChar(b[i])) return false;
  }
  return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

size_t FindNoCase(std::string_view text, std::string_view needle, size_t from) {
  // An empty needle is found at the starting position itself, as long as that is not past the end.
  // Returning here also protects the read of its first character below.
  if (needle.empty()) return from <= text.size() ? from : std::string_view::npos;
  if (needle.size() > text.size()) return std::string_view::npos;
  const char first = LowerChar(needle[0]);
  for (size_t i = from; i + needle.size() <= text.size(); ++i) {
    // Comparing the first character before the rest spares most positions the full comparison.
    if (LowerChar(text[i]) == first && EqualsNoCase(text.substr(i, needle.size()), needle)) {
      return i;
    }
  }
  return std::string_view::npos;
}

std::string_view TrimBlanks(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  size_t end = text.size();
  while (end > start && IsBlank(text[end - 1])) --end;
  return text.substr(start, end - start);
}

std::string_view CutUtf8(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  size_t end = maxBytes;
  // Step back over continuation bytes to the start of the cut sequence.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::vector<std::string_view> SplitAtSpaces(std::string_view text) {
  std::vector<std::string_view> items;
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    size_t start = pos;
    while (pos < text.size() && text[pos] != ' ') ++pos;
    if (pos > start) items.push_back(text.substr(start, pos - start));
  }
  return items;
}

std::string DecodeCssEscapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\\' || i + 1 == text.size()) {
      out += c;
      continue;
    }
    size_t j = i + 1;
    unsigned cp = 0;
    int digits = 0;
    // Six digits at most keep cp from overflowing. In "\41 b" the space ends the number 0x41 and
    // is dropped, giving "Ab".
    while (j < text.size() && digits < 6 && HexValue(text[j]) >= 0) {
      cp = cp * 16 + static_cast<unsigned>(HexValue(text[j]));
      ++j;
      ++digits;
    }
    if (digits == 0) {
      out += text[j];  // the escaped character itself
      i = j;
      continue;
    }
    AppendUtf8(out, cp);
    if (j < text.size() && IsBlank(text[j])) {
      // CR LF counts as one blank.
      if (text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n') ++j;
      ++j;
    }
    // The loop's own increment then lands on j, the first character after the escape.
    i = j - 1;
  }
  return out;
}
