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

// The parser's errors of an entity reference: a name without ";" and no name after "&".
constexpr long kEntityRefSemicolonMissing = 23;
constexpr long kEntityRefNameRequired = 68;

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

}  // namespace

int EscapeStrayAmpersands(CString& text) {
  RemoveOpeningTag(text, "!DOCTYPE");
  std::string& bytes = text.str();
  const bool asContent = TrimBlanks(bytes).substr(0, 2) != "<?";
  const size_t offset = asContent ? kRootStart.size() : 0;
  const size_t rounds = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '&')) + 1;
  XmlDocument document = XmlDocument::Create();
  document.setPreserveWhiteSpace(true);
  for (size_t round = 0; round < rounds; ++round) {
    if (document.loadXML(asContent ? kRootStart + bytes + kRootEnd : bytes)) return 1;
    const XmlParseError& error = document.parseError();
    if (error.filepos < static_cast<long>(offset) ||
        (error.errorCode != kEntityRefSemicolonMissing && error.errorCode != kEntityRefNameRequired))
      return 0;
    // The nearest "&" at or before the error that starts no reference.
    size_t at = std::min(static_cast<size_t>(error.filepos) - offset, bytes.size());
    size_t amp = std::string::npos;
    for (size_t i = at + 1; i-- > 0;) {
      if (i < bytes.size() && bytes[i] == '&' && !StartsReference(bytes, i)) {
        amp = i;
        break;
      }
    }
    if (amp == std::string::npos) return 0;
    bytes.insert(amp + 1, "amp;");
  }
  return 0;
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
