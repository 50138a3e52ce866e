#include "control/markup_checks.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "foundation/text_helpers.h"
#include "foundation/xml_helpers.h"
#include "platform/xml/xml_document.h"

namespace {

// The temporary root that lets several top elements count as one element's content.
constexpr std::string_view kRoot = "AdDedBlS12Bs";
const std::string kRootStart = "<" + std::string(kRoot) + ">";
const std::string kRootEnd = "</" + std::string(kRoot) + ">";

bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
         static_cast<unsigned char>(c) >= 0x80;
}
bool IsNameChar(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Whether the "&" at the position starts a whole reference: "name;", "#digits;" or "#xhex;".
bool StartsReference(std::string_view text, size_t amp) {
  size_t i = amp + 1;
  if (i < text.size() && text[i] == '#') {
    ++i;
    const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    const size_t digits = i;
    while (i < text.size() && (hex ? HexDigitValue(text[i]) >= 0 : (text[i] >= '0' && text[i] <= '9')))
      ++i;
    return i > digits && i < text.size() && text[i] == ';';
  }
  if (i >= text.size() || !IsNameStart(text[i])) return false;
  while (i < text.size() && IsNameChar(text[i])) ++i;
  return i < text.size() && text[i] == ';';
}

// One pass over the markup: an "&" in text or in an attribute value that starts no reference
// is escaped; comments, CDATA sections, processing instructions and declarations, where "&" is
// literal, are passed over. What the parser would report one stray "&" at a time (its entity
// reference errors) is thus mended at once, without a parse for each.
void EscapeAmpersandsInPlace(std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16);
  size_t i = 0;
  auto skipTo = [&](std::string_view end) {
    const size_t found = bytes.find(end, i);
    const size_t stop = found == std::string::npos ? bytes.size() : found + end.size();
    out.append(bytes, i, stop - i);
    i = stop;
  };
  char quote = 0;
  bool inTag = false;
  while (i < bytes.size()) {
    const char c = bytes[i];
    if (!inTag && c == '<') {
      const std::string_view rest = std::string_view(bytes).substr(i);
      if (rest.starts_with("<!--")) { skipTo("-->"); continue; }
      if (rest.starts_with("<![CDATA[")) { skipTo("]]>"); continue; }
      if (rest.starts_with("<?")) { skipTo("?>"); continue; }
      if (rest.starts_with("<!")) { skipTo(">"); continue; }
      inTag = true;
    } else if (inTag && quote == 0 && (c == '"' || c == '\'')) {
      quote = c;
    } else if (inTag && quote != 0 && c == quote) {
      quote = 0;
    } else if (inTag && quote == 0 && c == '>') {
      inTag = false;
    } else if (c == '&' && (!inTag || quote != 0) && !StartsReference(bytes, i)) {
      out += "&amp;";
      ++i;
      continue;
    }
    out += c;
    ++i;
  }
  bytes.swap(out);
}

}  // namespace

int EscapeStrayAmpersands(CString& text) {
  RemoveOpeningTag(text, "!DOCTYPE");
  std::string& bytes = text.str();
  if (bytes.find('&') != std::string::npos) EscapeAmpersandsInPlace(bytes);
  const bool asContent = TrimBlanks(bytes).substr(0, 2) != "<?";
  XmlDocument document = XmlDocument::Create();
  document.setPreserveWhiteSpace(true);
  return document.loadXML(asContent ? kRootStart + bytes + kRootEnd : bytes) ? 1 : 0;
}

CString SourceCheck::Report() const {
  CString report;
  report.Format("XML error - \nError Reason: %s\nSource: %s\nError Line:%ld\nError Position:%ld",
                reason.GetString(), source.GetString(), line, position);
  return report;
}

SourceCheck CheckSourceText(const CString& text) {
  SourceCheck check;
  XmlDocument document;
  if (LoadXMLDocument(document, CString(kRootStart) + text + CString(kRootEnd))) {
    check.wellFormed = true;
    return check;
  }
  const XmlParseError& error = document.parseError();
  check.reason = error.reason;
  check.reason.Replace(std::string(kRoot).c_str(), "");
  check.source = error.srcText;
  check.line = error.line;
  check.position = error.linepos;
  if (check.source.str().starts_with(kRootStart)) {
    check.source.Delete(0, static_cast<int>(kRootStart.size()));
    check.position = std::max(0L, check.position - static_cast<long>(kRootStart.size()));
  }
  if (check.source.str().ends_with(kRootEnd))
    check.source.Delete(check.source.GetLength() - static_cast<int>(kRootEnd.size()),
                        static_cast<int>(kRootEnd.size()));
  return check;
}
