/*
 * Turns a host's text into name and value pairs with warnings, and a file path into its folder's
 * URL. One "<param" anywhere sends the whole text to the element parser; otherwise it is read line
 * by line. The element parser cuts out one tag at a time and has its attributes found and decoded.
 * Both parsers append to the same result in text order, keep duplicates, and go on after a faulty
 * entry with a warning.
 */
#include "host/host_params.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only the text is folded to lower case, so the needle must already be lower case or it never
// matches.
size_t FindNoCase(std::string_view text, std::string_view needle, size_t from) {
  for (size_t i = from; i + needle.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < needle.size() && Lower(text[i + k]) == needle[k]) ++k;
    if (k == needle.size()) return i;
  }
  return std::string_view::npos;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
  // Zero, surrogates and values past U+10FFFF become U+FFFD, so the bytes written here are valid
  // UTF-8 and never a zero byte.
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // Three bytes carry 4, 6 and 6 bits: U+20AC gives E2 82 AC.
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

// An attribute value with its references decoded; an unknown one stays as written.
std::string Decode(std::string_view value) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    const size_t semicolon = value[i] == '&' ? value.find(';', i) : std::string_view::npos;
    // An ampersand with no semicolon within the next ten bytes is plain text. The longest decimal
    // code point, "&#1114111;", has its semicolon at distance 9 and still fits.
    if (semicolon == std::string_view::npos || semicolon - i > 10) {
      out += value[i];
      continue;
    }
    std::string_view name = value.substr(i + 1, semicolon - i - 1);
    bool done = false;
    if (!name.empty() && name[0] == '#') {
      const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
      const std::string digits(name.substr(hex ? 2 : 1));
      char* end = nullptr;
      const unsigned long cp = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
      // The number must run up to the semicolon: "&#12x;" stops at the x and stays as written.
      if (!digits.empty() && end && *end == 0) {
        AppendUtf8(out, static_cast<std::uint32_t>(cp));
        done = true;
      }
    } else {
      for (const auto& [entity, c] : kEntities) {
        if (name == entity) {
          out += c;
          done = true;
        }
      }
    }
    // Jumping to the semicolon skips the whole reference, and the decoded character is not read
    // again, so "&amp;lt;" gives "&lt;" and not "<". When decoding fails, only the ampersand is
    // copied and the loop goes on with the byte after it.
    if (done)
      i = semicolon;
    else
      out += value[i];
  }
  return out;
}

// Line numbers of increasing offsets, counted once through the text.
class LineCounter {
 public:
  explicit LineCounter(std::string_view text) : text_(text) {}
  int LineOf(size_t offset) {
    // The scan resumes where the last call stopped, so all warnings together cost one pass. An
    // offset smaller than an earlier one would get the later line's number.
    for (; at_ < offset && at_ < text_.size(); ++at_) line_ += text_[at_] == '\n';
    return line_;
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
  int line_ = 1;
};

// The value of the attribute in the tag's text; false when the tag has none.
bool Attribute(std::string_view tag, std::string_view name, std::string& value) {
  // A match counts only after a blank or at the start of the tag, and only with "=" behind it.
  // Looking for "name" in data-name="x" finds the word, sees "-" before it and searches on from
  // the next byte.
  for (size_t at = FindNoCase(tag, name, 0); at != std::string_view::npos;
       at = FindNoCase(tag, name, at + 1)) {
    const char before = at > 0 ? tag[at - 1] : ' ';
    if (before != ' ' && before != '\t' && before != '\r' && before != '\n') continue;
    size_t i = at + name.size();
    while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t' || tag[i] == '\r' || tag[i] == '\n')) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t' || tag[i] == '\r' || tag[i] == '\n')) ++i;
    if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
      const size_t close = tag.find(tag[i], i + 1);
      // An unclosed quote ends the search, and value keeps what it held.
      if (close == std::string_view::npos) return false;
      value = Decode(tag.substr(i + 1, close - i - 1));
    } else {
      const size_t end = tag.find_first_of(" \t\r\n/>", i);
      value = Decode(tag.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
    }
    return true;
  }
  return false;
}

void ParseParamElements(std::string_view text, HostParams& out) {
  LineCounter lines(text);
  size_t at = FindNoCase(text, "<param", 0);
  while (at != std::string_view::npos) {
    // Without a ">" the tag runs to the end of the text. The matched "<param" holds no ">", so
    // close is at least at + 6 and the length below cannot wrap.
    const size_t close = std::min(text.find('>', at), text.size());
    const std::string_view tag = text.substr(at + 6, close - at - 6);
    const bool isParam = tag.empty() || tag[0] == ' ' || tag[0] == '\t' || tag[0] == '\r' ||
                         tag[0] == '\n' || tag[0] == '/';
    HostParam param;
    if (!isParam) {
      // another tag, such as <params>
    } else if (!Attribute(tag, "name", param.name) || Trim(param.name).empty()) {
      out.warnings.push_back("line " + std::to_string(lines.LineOf(at)) + ": a PARAM without a name");
    } else {
      // The result is not needed: a PARAM with a name but no value attribute is kept with an empty
      // value.
      Attribute(tag, "value", param.value);
      param.name = std::string(Trim(param.name));
      out.params.push_back(std::move(param));
    }
    at = FindNoCase(text, "<param", close);
  }
}

void ParseLines(std::string_view text, HostParams& out) {
  int number = 0;
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    // Each round takes its line and newline off the text; a last line without a newline takes all
    // that is left, which ends the loop.
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    // Searched in the untrimmed line, so the value keeps its blanks: " Lang = en " gives the name
    // "Lang" and the value " en ".
    const size_t equals = line.find('=');
    const std::string_view name = equals == std::string_view::npos ? std::string_view() : Trim(line.substr(0, equals));
    if (name.empty()) {
      out.warnings.push_back("line " + std::to_string(number) + ": not a name=value line");
      continue;
    }
    out.params.push_back({std::string(name), std::string(line.substr(equals + 1))});
  }
}

}  // namespace

HostParams ParseHostParams(std::string_view text) {
  HostParams out;
  if (FindNoCase(text, "<param", 0) != std::string_view::npos)
    ParseParamElements(text, out);
  else
    ParseLines(text, out);
  return out;
}

std::string FolderUrlOf(std::string_view absolutePath) {
  // Keeps the last slash: "/home/a/x.html" gives "/home/a/". With no slash, npos + 1 wraps to 0
  // and the folder is empty.
  const std::string_view folder = absolutePath.substr(0, absolutePath.rfind('/') + 1);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (char c : folder) {
    // The shift and the mask need an unsigned byte, or a byte such as 0xC3 would index kHex with a
    // negative number. It is written as %C3, a space as %20.
    const auto byte = static_cast<unsigned char>(c);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
        std::string_view("-._~/").find(c) != std::string_view::npos) {
      url += c;
    } else {
      url += '%';
      url += kHex[byte >> 4];
      url += kHex[byte & 0xF];
    }
  }
  return url;
}
