// The document's active rules written back as style-sheet text for the head's style element.
#include <string>
#include <string_view>

#include "editing/document/document.h"
#include "foundation/internal_error.h"
#include "foundation/str_buf.h"
#include "foundation/text_helpers.h"
#include "foundation/url_helpers.h"
#include "layout/css/style_rule.h"
#include "platform/xml/xml_escape.h"

namespace {

// A dummy rule in front of the section, then LF and CR, as the editor has always written it.
constexpr std::string_view kCdataStart = "<![CDATA[X {Y:Z}\n\r";

// An address as it may stand between single quotes in url(): the characters that would end the
// quote or the url() early, or start an escape, are percent-encoded.
std::string QuotedUrl(std::string_view url) {
  std::string out = "'";
  for (char c : url) {
    unsigned char b = static_cast<unsigned char>(c);
    if (c == '\'' || c == '(' || c == ')' || c == '\\' || b < 0x20 || b == 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    } else {
      out += c;
    }
  }
  return out + "'";
}

// The index of the ")" that closes the "(" before from, nested parentheses counted; npos when
// there is none.
size_t ClosingParenthesis(std::string_view text, size_t from) {
  int depth = 1;
  for (size_t i = from; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) return i;
  }
  return std::string_view::npos;
}

// Every url() of the value with its address resolved against base, between single quotes. An
// url( without its ")" and an empty address stay as written.
std::string RebasedValue(std::string_view value, const char* base) {
  std::string out;
  size_t at = 0;
  for (;;) {
    size_t url = value.find("url(", at);
    size_t close = url == std::string_view::npos ? url : ClosingParenthesis(value, url + 4);
    if (close == std::string_view::npos) break;
    std::string address(TrimBlanks(value.substr(url + 4, close - url - 4)));
    if (!address.empty() && (address.front() == '\'' || address.front() == '"')) address.erase(0, 1);
    if (!address.empty() && (address.back() == '\'' || address.back() == '"')) address.pop_back();
    StrBuf resolved;
    if (address.empty() || !ResolveUrl(base, address.c_str(), resolved)) {
      out.append(value.substr(at, close + 1 - at));
    } else {
      out.append(value.substr(at, url + 4 - at));
      out += QuotedUrl({resolved.GetBuffer(), static_cast<size_t>(resolved.GetLength())});
      out += ')';
    }
    at = close + 1;
  }
  out.append(value.substr(at));
  return out;
}

}  // namespace

void DOCUMENT::StyleXML2HTML(CString& out) {
  Guarded("DOCUMENT::StyleXML2HTML", [&] {
    std::string text;
    for (const StyleRule* rule = activeRules ? activeRules->Head() : nullptr; rule; rule = rule->next) {
      text += "\t" + rule->selectorText + " {\r\n";
      for (const KeptDeclaration& declaration : rule->kept) {
        text += "\t\t" + declaration.name + ":";
        text += baseURL.IsEmpty() ? declaration.value : RebasedValue(declaration.value, baseURL);
        text += ";\r\n";
      }
      text += "\t}\r\n";
    }
    // Markup characters in the CSS (a selector "a > b", an "&" in a URL's query) would leave
    // the style element not well formed.
    if (text.find_first_of("<&>") != std::string::npos)
      text = std::string(kCdataStart) + EscapeCdataText(text) + "]]>";
    out = CString(std::move(text));
  }, ReportException);
}
