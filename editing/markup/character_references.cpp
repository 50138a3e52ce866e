/*
 * Rewrites or decodes character references in markup text. Three of the public functions share one
 * scan, RewriteReferences, and differ only in what their callback appends for a name; that scan
 * copies comments and CDATA sections unchanged. DecodeCharacterReferences has its own loop, which
 * also reads numeric references, writes UTF-8 and does not skip such sections.
 */
#include "editing/markup/character_references.h"

#include "foundation/text_helpers.h"
#include "platform/text_encoding.h"
#include "platform/xml/xml_escape.h"

namespace {

constexpr size_t kLongestName = 16;

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameChar(char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9'); }

// The name of the named reference at text[at] ("&"), or empty when none starts there.
std::string_view ReferenceNameAt(std::string_view text, size_t at) {
  size_t end = at + 1;
  if (end >= text.size() || !IsAsciiLetter(text[end])) return {};
  while (end < text.size() && IsNameChar(text[end]) && end - at <= kLongestName) ++end;
  // The semicolon is required. A name of 17 characters stops the loop on its last one, not on a
  // semicolon, so it is no reference.
  if (end >= text.size() || text[end] != ';') return {};
  return text.substr(at + 1, end - at - 1);
}

bool IsXmlEntity(std::string_view name) {
  return name == "lt" || name == "gt" || name == "amp" || name == "quot" || name == "apos";
}

// One scan over the text: each named reference outside comments and CDATA sections is handed
// to rewrite, which appends what stands for it.
template <typename Rewrite>
std::string RewriteReferences(std::string_view text, Rewrite&& rewrite) {
  std::string out;
  out.reserve(text.size());
  // Everything before done is already in out; text passed over is copied later in one piece.
  size_t done = 0;
  auto next = [&](size_t from) {
    for (; from < text.size(); ++from)
      if (text[from] == '&' || text[from] == '<') return from;
    return std::string_view::npos;
  };
  for (size_t at = next(0); at != std::string_view::npos; at = next(at)) {
    if (text[at] == '<') {
      size_t end = LiteralSectionEnd(text, at);
      // A plain tag is stepped over by one character only, so references in its attribute values
      // are still found.
      at = end == std::string_view::npos ? at + 1 : end;
      continue;
    }
    std::string_view name = ReferenceNameAt(text, at);
    if (name.empty()) {
      ++at;
      continue;
    }
    out.append(text, done, at - done);
    rewrite(out, name);
    // The 2 counts the "&" and ";": "&nbsp;" at 10 has a name of 4, so the scan resumes at 16.
    done = at + name.size() + 2;
    at = done;
  }
  out.append(text, done, std::string_view::npos);
  return out;
}

void AppendDecimalReference(std::string& out, char32_t code) {
  out += "&#";
  out += std::to_string(static_cast<unsigned long>(code));
  out += ';';
}

}  // namespace

size_t LiteralSectionEnd(std::string_view text, size_t at) {
  auto through = [&](std::string_view opener, std::string_view closer) {
    // The search starts behind the opener, so "<!-->" does not close itself; an unclosed section
    // runs to the end of the text.
    size_t close = text.find(closer, at + opener.size());
    return close == std::string_view::npos ? text.size() : close + closer.size();
  };
  std::string_view rest = text.substr(at);
  if (rest.starts_with("<!--")) return through("<!--", "-->");
  if (rest.starts_with("<![CDATA[")) return through("<![CDATA[", "]]>");
  return std::string_view::npos;
}

std::string ReplaceHardSpaceReferences(std::string_view text) {
  return RewriteReferences(text, [](std::string& out, std::string_view name) {
    if (name == "nbsp") {
      out += "&#160;";
      return;
    }
    out += '&';
    out += name;
    out += ';';
  });
}

std::string ReplaceNamedEntities(std::string_view text) {
  return RewriteReferences(text, [](std::string& out, std::string_view name) {
    char32_t code = LookupCharacterEntity(name);
    if (code) {
      AppendDecimalReference(out, code);
    } else {
      out += '&';
      out += name;
      out += ';';
    }
  });
}

// The five XML names stay as written, other known names become decimal references, and an unknown
// name is dropped: nothing is appended for it.
std::string PrepareReferencesForParse(std::string_view text) {
  return RewriteReferences(text, [](std::string& out, std::string_view name) {
    if (IsXmlEntity(name)) {
      out += '&';
      out += name;
      out += ';';
    } else if (char32_t code = LookupCharacterEntity(name)) {
      AppendDecimalReference(out, code);
    }
  });
}

namespace {

// The numeric reference at text[at] ("&#..."): its code point and length, or 0 when none.
size_t NumericReferenceAt(std::string_view text, size_t at, char32_t& code) {
  size_t i = at + 2;
  bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
  if (hex) ++i;
  size_t first = i;
  uint32_t value = 0;
  for (; i < text.size(); ++i) {
    int digit = hex ? HexDigitValue(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    if (digit < 0) break;
    // Once past 0x10FFFF the value stops growing, so a long run of digits cannot overflow 32 bits
    // and wrap to a valid code, yet its digits are still consumed.
    value = value > 0x10FFFF ? value : value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
  }
  // No digits, zero, surrogates and values beyond Unicode give 0, and the caller then keeps the
  // "&" as plain text.
  if (i == first || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  // The semicolon is optional here, unlike after a name: "&#65;" has length 5, and "&#65" before a
  // space has 4, both giving "A".
  if (i < text.size() && text[i] == ';') ++i;
  code = value;
  return i - at;
}

}  // namespace

// Decodes in a single pass and never rereads its output: "&#38;lt;" becomes "&lt;", not "<".
std::string DecodeCharacterReferences(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '&') {
      out += text[i++];
      continue;
    }
    char32_t code = 0;
    size_t length = 0;
    if (i + 1 < text.size() && text[i + 1] == '#') {
      length = NumericReferenceAt(text, i, code);
    } else {
      std::string_view name = ReferenceNameAt(text, i);
      if (!name.empty() && (code = LookupCharacterEntity(name)) != 0) length = name.size() + 2;
    }
    if (length == 0) {
      // Only the "&" is copied, so what follows it is read as ordinary text.
      out += text[i++];
      continue;
    }
    AppendUtf8(out, code);
    i += length;
  }
  return out;
}
