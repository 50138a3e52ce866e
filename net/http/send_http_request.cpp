#include "net/http/send_http_request.h"

#include <string>
#include <string_view>

#include "foundation/encoders.h"
#include "foundation/services/process_values.h"
#include "foundation/url_helpers.h"
#include "platform/cstring.h"
#include "platform/system/file_system.h"
#include "platform/system/thread_id.h"

namespace {

// The temp download name; empty while the component has no temp folder.
std::string TempDownloadName(const char* url) {
  if (ProcessValues::tempFolder.IsEmpty()) return {};
  std::string_view text = url;
  char* digest = Md5Hex(text.data(), static_cast<int>(text.size()));
  if (!digest) return {};
  std::string name = ProcessValues::tempFolder.str() + "/" +
                     std::to_string(GetCurrentThreadId()) + digest;
  delete[] digest;
  return name;
}

}  // namespace

int SendHttpRequest(ControlServices*, const char* url, CString& localPath, const char*, int,
                    const char* targetFile, RequestInfo*, const char*, int, const char*,
                    const CString&, const char*, CProgressDlg*, const char*,
                    const CMapStringToString*, int* status) {
  if (!url) return 0;
  if (IsHttpUrl(url)) {
    std::string target = targetFile && *targetFile ? targetFile : TempDownloadName(url);
    // An old file must not pass for this request's result.
    if (!target.empty()) DeleteFile(target);
    localPath = target;
    if (status) *status = 0;
    return 0;
  }
  localPath = LocalPathOfUrl(url);
  return 1;
}
