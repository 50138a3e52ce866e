#include "net/http/send_http_request.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

#include "foundation/dialogs/progress_dlg.h"
#include "foundation/dialogs/progress_job.h"
#include "foundation/encoders.h"
#include "foundation/services/control_services.h"
#include "foundation/services/process_values.h"
#include "foundation/url_helpers.h"
#include "net/http/http_request.h"
#include "net/http/standard_headers.h"
#include "platform/cstring.h"
#include "platform/system/file_system.h"
#include "platform/system/thread_id.h"
#include "platform/user/wnd.h"

namespace {

// The short wait before the busy dialog shows.
constexpr int kShortPolls = 100;
constexpr auto kPollPause = std::chrono::milliseconds(2);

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

// Where the body arrives before it takes the target's name: beside the target, so that the
// rename stays on one file system, and unique, so that two fetches of one target never meet.
std::string PartName(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  return target + "." + std::to_string(GetCurrentThreadId()) + "-" +
         std::to_string(counter.fetch_add(1) + 1) + ".part";
}

// The idle limit in ms for Send: none (-1) for 0 or fewer seconds, since 0 would mean a
// background request that nobody waits for; huge values stay within an int.
int IdleLimitMs(int seconds) {
  if (seconds <= 0) return -1;
  if (seconds > INT_MAX / 1000) return INT_MAX;
  return seconds * 1000;
}

// The busy dialog's view of the request: whether it has finished, nothing more.
class RequestJob : public ProgressJob {
 public:
  explicit RequestJob(const HttpRequest& request) : request_(request) {}
  bool IsDone() const override { return request_.IsDone(); }

 private:
  const HttpRequest& request_;
};

// The polls before the busy dialog; true once the request has finished.
bool FinishedWithinShortPolls(const HttpRequest& request) {
  for (int turn = 0; turn < kShortPolls; ++turn) {
    if (request.IsDone()) return true;
    PumpWaitingMessages();
    std::this_thread::sleep_for(kPollPause);
  }
  return request.IsDone();
}

// The request's own words on its failure, else what its status says; empty after a 200.
CString FailureText(HttpRequest& request) {
  const int code = request.GetStatus();
  if (code == 200) return CString();
  CString text = request.GetError();
  if (!text.IsEmpty()) return text;
  if (code == kHttpStatusNoResponse) return "The connection ended without an answer.";
  return CString("The server answered with status " + std::to_string(code) + ".");
}

void AddHeaders(HttpRequest& request, ControlServices* control, RequestInfo* identity,
                const char* soapAction, const char* contentType,
                const CMapStringToString* headers) {
  if (soapAction && *soapAction) {
    if (control && (control->GetOptions() & kOptionSoap12)) {
      AddStandardHeaders(&request, identity, contentType);
    } else {
      AddStandardHeaders(&request, identity, "text/xml");
      request.AddHeader("SOAPAction", soapAction);
    }
  } else {
    AddStandardHeaders(&request, identity, nullptr);
  }
  if (!identity && control) AddStandardHeaders(&request, control->GetRequestInfo(), nullptr);
  AddHeadersFromMap(&request, headers);
}

}  // namespace

int SendHttpRequest(ControlServices* control, const char* url, CString& localPath,
                    const char* body, int timeoutSeconds, const char* targetFile,
                    RequestInfo* requestInfo, const char* proxyHost, int proxyPort,
                    const char* proxyUser, const CString& proxyPassword, const char* soapAction,
                    CProgressDlg* progress, const char* contentType,
                    const CMapStringToString* headers, int* status, CString* error) {
  if (status) *status = 0;
  if (error) error->Empty();
  if (!url) return 0;
  if (!IsHttpUrl(url)) {
    localPath = LocalPathOfUrl(url);
    return 1;
  }
  std::string target = targetFile && *targetFile ? targetFile : TempDownloadName(url);
  localPath = target;
  if (target.empty()) {
    if (error) *error = "There is no folder to download into.";
    return 0;
  }
  // An old file must not pass for this request's result.
  DeleteFile(target);

  CString address = url;
  UrlEncodeSpaces(address);
  HttpRequest request(address);
  request.SetUseXMLHTTP(control && control->IsProxyEnabled() &&
                        control->IsProxyAuthenticationEnabled());
  if (proxyHost && *proxyHost) request.SetProxy(proxyHost, proxyUser, proxyPassword, proxyPort);
  AddHeaders(request, control, requestInfo, soapAction, contentType, headers);
  if (body) request.SetPostData(body, static_cast<int>(std::strlen(body)));

  std::string part = PartName(target);
  int result = 0;
  const bool opened = request.Open();  // only the XMLHTTP transport can fail to open
  if (opened) {
    char* file = part.data();
    if (!progress) {
      request.Send(nullptr, &file, IdleLimitMs(timeoutSeconds));
    } else {
      request.Send(nullptr, &file, 0);
      if (!FinishedWithinShortPolls(request)) {
        RequestJob job(request);
        progress->job = &job;
        if (progress->DoModal() != IDOK) result = -1;
        progress->job = nullptr;
      }
    }
  }
  // Closing stops a request still running, so its fields are read afterwards.
  request.Close();
  const int code = request.GetStatus();
  if (status) *status = code;
  if (error) {
    *error = result == -1 ? CString("The request was cancelled.")
             : !opened    ? CString("Cannot create XMLHTTP interface.")
                          : FailureText(request);
  }
  if (result == -1) {
    DeleteFile(part);
    return -1;
  }
  // A whole answer takes the target's name; after anything else there is no file to move.
  if (!RenameFile(part, target)) {
    FileStatus arrived;
    if (error && GetLinkStatus(part, arrived))
      *error = CString("The answer cannot be put in place of " + target + ".");
    DeleteFile(part);
    return 0;
  }
  return code == 200 ? 1 : 0;
}
