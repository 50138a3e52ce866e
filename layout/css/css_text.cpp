/*
 * Splits text at spaces and decodes CSS escapes, with the hex, blank and UTF-8 helpers taken from
 * the included headers. The split gives views into the caller's text, which has to outlive them,
 * while decoding builds a new string.
 */
#include "layout/css/css_text.h"

#include "foundation/encoders.h"
#include "foundation/text_helpers.h"
#include "platform/text_encoding.h"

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
    // At most six digits are read, so cp stays within 0xFFFFFF and cannot overflow. For "\26 B"
    // the digits give 0x26, the blank is swallowed and the result is "&B"; a lone backslash at the
    // end is kept.
    size_t j = i + 1;
    unsigned cp = 0;
    int digits = 0;
    while (j < text.size() && digits < 6 && HexDigitValue(text[j]) >= 0) {
      cp = cp * 16 + static_cast<unsigned>(HexDigitValue(text[j]));
      ++j;
      ++digits;
    }
    if (digits == 0) {
      out += text[j];  // the escaped character itself
      i = j;
      continue;
    }
    // NUL, surrogates and values past Unicode become the replacement character.
    if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
    AppendUtf8(out, cp);
    if (j < text.size() && IsBlank(text[j])) {
      // CR LF counts as one blank.
      if (text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n') ++j;
      ++j;
    }
    i = j - 1;
  }
  return out;
}
