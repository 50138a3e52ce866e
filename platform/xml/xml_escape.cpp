#include "platform/xml/xml_escape.h"

#include <libxml/HTMLparser.h>

#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/text_encoding.h"

void AppendXmlCharacters(std::string& out, std::string_view text) {
  for (char c : text) {
    if (IsControlXmlCannotHold(c)) out += kXmlReplacementCharacter;
    else out += c;
  }
}

std::string EscapeXmlAttributeValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default:
        if (IsControlXmlCannotHold(c)) out += kXmlReplacementCharacter;
        else out += c;
    }
  }
  return out;
}

char32_t LookupCharacterEntity(std::string_view name) {
  // libxml2 scans its table for every lookup; names found are kept, so a text full of "&nbsp;"
  // costs one scan. Unknown names are not kept: their number has no bound.
  static std::mutex lock;
  static std::unordered_map<std::string, char32_t> found;
  if (name.empty() || name.size() > 16) return 0;
  std::string key(name);
  std::lock_guard<std::mutex> guard(lock);
  auto it = found.find(key);
  if (it != found.end()) return it->second;
  const htmlEntityDesc* entity = htmlEntityLookup(reinterpret_cast<const xmlChar*>(key.c_str()));
  if (!entity) return 0;
  found.emplace(std::move(key), entity->value);
  return entity->value;
}

std::string EscapeXmlCommentText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char last = 0;
  for (char c : text) {
    if (c == '-' && last == '-') out += ' ';
    if (IsControlXmlCannotHold(c)) out += kXmlReplacementCharacter;
    else out += c;
    last = c;
  }
  return out;
}

std::string EscapeCdataText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0;;) {
    size_t end = text.find("]]>", at);
    if (end == std::string_view::npos) {
      AppendXmlCharacters(out, text.substr(at));
      return out;
    }
    AppendXmlCharacters(out, text.substr(at, end + 2 - at));
    out += "]]><![CDATA[";
    at = end + 2;
  }
}

namespace {

// Appends the characters of text from i up to the end marker (included), or to the end.
size_t CopyThrough(std::string& out, std::string_view text, size_t i, std::string_view end) {
  size_t stop = text.find(end, i);
  stop = stop == std::string_view::npos ? text.size() : stop + end.size();
  out.append(text.substr(i, stop - i));
  return stop;
}

// Appends the character at i, a reference when it lies outside ASCII; the index after it.
size_t AppendAsReference(std::string& out, std::string_view text, size_t i) {
  int n = Utf8SequenceLength(text.substr(i));
  if (n <= 1) {  // ASCII, or a byte that starts no character: kept as it is
    out += text[i];
    return i + 1;
  }
  char32_t cp = static_cast<unsigned char>(text[i]) & (0x7F >> n);
  for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  out += "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";";
  return i + static_cast<size_t>(n);
}

}  // namespace

std::string EscapeNonAsciiAsReferences(std::string_view markup) {
  std::string out;
  out.reserve(markup.size() + markup.size() / 8);
  size_t i = 0;
  while (i < markup.size()) {
    if (markup[i] != '<') {
      i = AppendAsReference(out, markup, i);
      continue;
    }
    std::string_view rest = markup.substr(i);
    if (rest.starts_with("<!--")) {
      i = CopyThrough(out, markup, i, "-->");
    } else if (rest.starts_with("<![CDATA[")) {
      i = CopyThrough(out, markup, i, "]]>");
    } else if (rest.starts_with("<?")) {
      i = CopyThrough(out, markup, i, "?>");
    } else if (rest.starts_with("<!")) {
      i = CopyThrough(out, markup, i, ">");
    } else {
      // A tag: names stay, quoted values take references.
      char quote = 0;
      for (; i < markup.size(); ) {
        char c = markup[i];
        if (quote) {
          if (c == quote) quote = 0;
          if (static_cast<unsigned char>(c) >= 0x80) {
            i = AppendAsReference(out, markup, i);
            continue;
          }
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          out += c;
          ++i;
          break;
        }
        out += c;
        ++i;
      }
    }
  }
  return out;
}
