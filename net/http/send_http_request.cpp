#include "net/http/send_http_request.h"

#include <string>
#include <string_view>

#include "control/tarvo_xeditor_ctrl.h"
#include "foundation/encoders.h"
#include "platform/cstring.h"
#include "platform/system/file_system.h"
#include "platform/system/thread_id.h"
#include "platform/text_encoding.h"

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && AsciiEqualsNoCase(text.substr(0, prefix.size()), prefix);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" becomes its byte; a malformed escape, and "%00" (which would cut the path), stay as
// written.
std::string PercentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
      if (hi >= 0 && lo >= 0 && (hi | lo) != 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string FileUrlToPath(std::string_view url) {
  std::string rest(url.substr(7));
  for (char& c : rest)
    if (c == '|') c = ':';
  return PercentDecoded(rest);
}

// The temp download name; empty while the component has no temp folder.
std::string TempDownloadName(const char* url) {
  if (CTarvoXEditorCtrl::tempFolder.IsEmpty()) return {};
  std::string_view text = url;
  char* digest = Md5Hex(text.data(), static_cast<int>(text.size()));
  if (!digest) return {};
  std::string name = CTarvoXEditorCtrl::tempFolder.str() + "/" +
                     std::to_string(GetCurrentThreadId()) + digest;
  delete[] digest;
  return name;
}

}  // namespace

int SendHttpRequest(CTarvoXEditorCtrl*, const char* url, CString& localPath, const char*, int,
                    const char* targetFile, RequestInfo*, const char*, int, const char*,
                    const CString&, const char*, CProgressDlg*, const char*,
                    const CMapStringToString*, int* status) {
  if (!url) return 0;
  std::string_view text = url;
  if (StartsWithNoCase(text, "http:") || StartsWithNoCase(text, "https:")) {
    std::string target = targetFile && *targetFile ? targetFile : TempDownloadName(url);
    // An old file must not pass for this request's result.
    if (!target.empty()) DeleteFile(target);
    localPath = target;
    if (status) *status = 0;
    return 0;
  }
  if (StartsWithNoCase(text, "file://")) {
    localPath = FileUrlToPath(text);
    return 1;
  }
  localPath = url;
  return 1;
}
