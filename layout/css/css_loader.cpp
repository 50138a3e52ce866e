#include "layout/css/css_loader.h"

#include "foundation/file_helpers.h"
#include "foundation/services/fetch.h"
#include "foundation/str_buf.h"
#include "foundation/text_helpers.h"
#include "foundation/token_list.h"
#include "foundation/url_helpers.h"
#include "layout/css/css_rule_parser.h"
#include "layout/css/css_text.h"
#include "layout/css/style_rule.h"
#include "platform/system/file_system.h"
#include "platform/text_encoding.h"

namespace {

std::string_view View(const StrBuf& s) {
  return std::string_view(s.GetBuffer() ? s.GetBuffer() : "", s.GetLength());
}

// The quote-brace sequence becomes the sentinel; a stray sentinel byte in the input goes first,
// so that only the sequence is put back.
std::string ProtectQuoteBrace(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == kQuoteBraceSentinel) continue;
    if (text.compare(i, kQuoteBrace.size(), kQuoteBrace) == 0) {
      out += kQuoteBraceSentinel;
      i += kQuoteBrace.size() - 1;
      continue;
    }
    out += text[i];
  }
  return out;
}

// A statement at-rule ("@import ...;", "@charset ...;") ends at its ";" outside quotes; the
// selector text of the rule after it follows. Returns the text with such statements removed.
std::string_view SkipStatementAtRules(std::string_view selector) {
  while (!selector.empty() && selector[0] == '@') {
    char quote = 0;
    size_t end = std::string_view::npos;
    for (size_t i = 0; i < selector.size(); ++i) {
      char c = selector[i];
      if (quote) {
        if (c == '\\') {
          ++i;
        } else if (c == quote) {
          quote = 0;
        }
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == ';') {
        end = i;
        break;
      }
    }
    if (end == std::string_view::npos) break;
    selector = TrimBlanks(selector.substr(end + 1));
  }
  return selector;
}

// "@media all" or "@media screen" (any case): the at-rules whose rules are read.
bool IsScreenMedia(std::string_view selector) {
  std::string text(selector);
  TokenList lines(text.c_str(), 1, ';');
  lines.Rewind();
  StrBuf key, value;
  if (!lines.Next(key, value)) return false;
  return AsciiEqualsNoCase(View(key), "@media") &&
         (AsciiEqualsNoCase(View(value), "all") || AsciiEqualsNoCase(View(value), "screen"));
}

void ParseRules(StyleSheet& target, const std::string& text, bool nested) {
  TokenList rules(text.c_str(), 0, ';');
  rules.Rewind();
  StrBuf selector, body;
  while (rules.Next(selector, body)) {
    std::string_view sel = nested ? View(selector) : SkipStatementAtRules(View(selector));
    if (nested || sel.empty() || sel[0] != '@') {
      ParseStyleRule(sel, View(body), target);
    } else if (IsScreenMedia(sel)) {
      ParseRules(target, std::string(View(body)), true);
    }
  }
}

// The folder of a URL or path: the text through its last "/" or "\".
std::string FolderOf(std::string_view url) {
  size_t slash = url.find_last_of("/\\");
  return slash == std::string_view::npos ? std::string() : std::string(url.substr(0, slash + 1));
}

void RewriteKeptUrl(KeptDeclaration& kept, const std::string& address) {
  const std::string replacement = "url(\"" + address + "\")";
  if (kept.name == "background-image") {
    kept.value = replacement;
  } else if (kept.name == "background") {
    CString value(kept.value);
    CString inner;
    int at = ExtractBetween(value, inner, "url(", ")");
    if (at < 0) return;
    kept.value.replace(static_cast<size_t>(at), 4 + inner.GetLength() + 1, replacement);
  }
}

// The sheet's text by URL; false when it cannot be fetched or read. cacheFile receives the
// download-cache name the text was stored under, if any.
bool FetchSheet(const char* url, ControlServices* control, RequestInfo* requestInfo, StrBuf& text,
                CString& cacheFile) {
  CString path;
  if (FetchToLocalFile(control, url, path, &cacheFile, requestInfo) != 1) return false;
  return ReadFileToString(path.GetString(), text) == 1;
}

}  // namespace

bool IsWebPage(std::string_view text) {
  size_t at = AsciiFindNoCase(text.substr(0, 499 + 5), "<html");
  return at != std::string_view::npos;
}

std::string StripCssComments(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quote) {
      out += c;
      if (c == '\\' && i + 1 < text.size()) {
        out += text[++i];
      } else if (c == quote || c == '\n') {
        quote = 0;  // a string also ends at its line's end
      }
    } else if (c == '"' || c == '\'') {
      quote = c;
      out += c;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      size_t end = text.find("*/", i + 2);
      if (end == std::string_view::npos) break;  // an open comment runs to the end
      i = end + 1;
    } else {
      out += c;
    }
  }
  return out;
}

StyleRule* ParseStyleSheetText(StyleSheet& target, std::string text) {
  StyleRule* before = target.Tail();
  text = ProtectQuoteBrace(StripCssComments(text));
  ParseRules(target, text, false);
  return before ? before->next : target.Head();
}

void ResolveBackgroundUrls(StyleRule* first, std::string_view sheetUrl) {
  const std::string base = FolderOf(sheetUrl);
  for (StyleRule* rule = first; rule; rule = rule->next) {
    StyleBlock& block = rule->declarations;
    if (!block.backgroundImageSet || block.backgroundImage.empty() ||
        block.backgroundImageLocal) {
      continue;
    }
    StrBuf resolved;
    if (!ResolveUrl(base.c_str(), block.backgroundImage.c_str(), resolved)) continue;
    if (resolved.GetLength() > StyleBlock::kMaxImageAddress) continue;  // kept as written
    block.backgroundImage = std::string(View(resolved));
    for (KeptDeclaration& kept : rule->kept) RewriteKeptUrl(kept, block.backgroundImage);
  }
}

void LoadStyleSheet(StyleSheet& target, const char* text, int mode, int resolve,
                    ControlServices* control, RequestInfo* requestInfo) {
  if (!text) return;
  if (mode == kSheetDecide) mode = std::string_view(text).find('{') == std::string_view::npos
                                       ? kSheetUrl
                                       : kSheetText;
  std::string sheet;
  CString cacheFile;
  if (mode == kSheetUrl) {
    StrBuf fetched;
    if (!FetchSheet(text, control, requestInfo, fetched, cacheFile)) return;
    // Text up to a zero byte, as a C string would hold it.
    sheet.assign(fetched.GetBuffer() ? fetched.GetBuffer() : "");
    if (sheet.compare(0, 3, "\xEF\xBB\xBF") == 0) sheet.erase(0, 3);  // a UTF-8 byte-order mark
  } else {
    sheet = text;
  }
  if (IsWebPage(sheet)) {
    if (!cacheFile.IsEmpty()) DeleteFile(cacheFile.str());
    return;
  }
  StyleRule* first = ParseStyleSheetText(target, std::move(sheet));
  if (resolve && mode == kSheetUrl && first) ResolveBackgroundUrls(first, text);
}
