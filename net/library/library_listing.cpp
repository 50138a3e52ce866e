// LibraryClient::ShowList: a container's listing or a search, from a service, a CMS or the local
// computer.
#include <cstdio>
#include <memory>
#include <string>

#include "foundation/dialogs/progress_dlg.h"
#include "foundation/internal_error.h"
#include "foundation/services/control_services.h"
#include "foundation/url_helpers.h"
#include "net/http/send_http_request.h"
#include "net/library/library_client.h"
#include "net/library/listing_reader.h"
#include "net/soap/service_messages.h"
#include "net/soap/soap_answer.h"
#include "net/soap/soap_envelope.h"
#include "net/soap/soap_exchange.h"
#include "platform/system/clock.h"
#include "platform/system/file_system.h"
#include "platform/user/cursors.h"

namespace {

// The wait cursor for the life of a browse.
class WaitCursor {
 public:
  // With show false neither the constructor nor the destructor touches the cursor. Otherwise the
  // destructor puts the previous one back on every way out of ShowList.
  explicit WaitCursor(bool show) : shown_(show) {
    if (shown_) previous_ = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  }
  ~WaitCursor() {
    if (shown_) SetCursor(previous_);
  }

 private:
  bool shown_;
  HCURSOR previous_ = nullptr;
};

// A CMS value as a header and query value: carriage returns and line feeds would break the
// request's lines. The value goes plain, neither XML-escaped nor converted: the query encodes it.
CString HeaderValue(const CString& text) {
  // Works on a copy, so the caller's text is unchanged: "a\r\nb" becomes "ab".
  CString value = text;
  value.Remove('\r');
  value.Remove('\n');
  return value;
}

// Local time as zero-padded fields, normally 14 digits. As a query value it makes the address of a
// repeated CMS request differ once a second has passed.
CString TimeStamp() {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", t.wYear, t.wMonth, t.wDay, t.wHour,
                t.wMinute, t.wSecond);
  return text;
}

// host stays null when no proxy is in use. host and user are plain pointers that this struct does
// not own, while the password is held as its own string.
struct Proxy {
  const char* host = nullptr;
  int port = 80;
  const char* user = nullptr;
  CString password;
};

Proxy ProxyOf(const ControlServices* control) {
  Proxy proxy;
  if (!control || !control->IsProxyInUse()) return proxy;
  proxy.host = control->GetEffectiveProxy();
  proxy.port = control->GetEffectiveProxyPort();
  proxy.user = control->GetProxyUser();
  proxy.password = control->GetProxyPassword();
  return proxy;
}

// Deletes the downloaded answer however the listing ends.
struct FileRemover {
  // Empty until a request has named its file; an empty path deletes nothing.
  CString path;
  ~FileRemover() {
    if (!path.IsEmpty()) DeleteFile(path.str());
  }
};

}  // namespace

// Leaves the answer in one of two places: hostAnswer when the host handled the call, otherwise the
// file named by answerFile. ShowList checks hostAnswer first.
bool LibraryClient::ExchangeSoap(const CString& url, const BrowseTarget* target,
                                 CString& answerFile, CString& hostAnswer) {
  const bool directory = mode == library_modes::kDirectory;
  const bool soap12 = UsesSoap12(control);
  const std::string lang = control ? control->GetLang().str() : "";
  const SoapOperation* operation;
  std::string envelope;
  if (page != library_pages::kBrowse) {
    operation = directory ? &soap_operations::kDirectorySearch : &soap_operations::kLibrarySearch;
    // Trim changes the string it is called on, so a copy is trimmed and searchFor keeps the text
    // as typed.
    CString searchText = searchFor;
    envelope = BuildSoapEnvelope(
        *operation,
        {{"lang", lang}, {"searchFor", searchText.Trim().str()}, {"filterBy", filterBy.str()}},
        soap12);
  } else if (directory) {
    // A null target sends the id and the metadata as empty values rather than leaving them out.
    operation = &soap_operations::kDirectoryBrowse;
    envelope = BuildSoapEnvelope(*operation,
                                 {{"lang", lang},
                                  {"id", target ? target->path.str() : ""},
                                  {"metadata", target ? target->metadata.str() : ""}},
                                 soap12);
  } else {
    operation = &soap_operations::kLibraryBrowse;
    envelope = BuildSoapEnvelope(*operation, {{"lang", lang}, {"path", target ? target->path.str() : ""}},
                                 soap12);
  }
  // Done before the host is offered the call, so the identity block holds the current tag list
  // whichever way the request goes.
  StoreTagList();
  // The host gets the first chance. When it takes the call no request is sent and answerFile stays
  // empty, so there is no file to delete afterwards.
  if (control && control->FireSOAPCall(url, envelope.c_str(), hostAnswer)) return true;

  // Only a search waits behind the busy dialog; a browse shows the wait cursor.
  std::unique_ptr<CProgressDlg> progress;
  // For a browse progress stays null, and the request runs without a dialog.
  if (page == library_pages::kSearch) {
    progress = std::make_unique<CProgressDlg>();
    progress->Localize(control ? control->GetLocalization() : nullptr);
  }
  const Proxy proxy = ProxyOf(control);
  // Kept in a variable because send passes its c_str(); the string must live through both possible
  // requests.
  const std::string action = SoapActionValue(*operation);
  answerFile = ServiceAnswerFileName().c_str();
  CString localPath;
  int status = 0;
  // Captures by reference, so a second attempt uses the same answer file and headers and
  // overwrites status. A null body makes the request a GET.
  auto send = [&](const char* body) {
    return SendHttpRequest(control, url, localPath, body, timeoutSeconds, answerFile,
                           IdentityFor(control, url), proxy.host, proxy.port, proxy.user,
                           proxy.password, action.c_str(), progress.get(),
                           SoapContentType(true), &extraHeaders, &status);
  };
  int result = send(envelope.c_str());
  // A directory that takes no POST is asked again with a GET of the same headers.
  if (result != -1 && directory && status == 405) result = send(nullptr);
  // Only -1, the cancelled request, counts as unfinished. Other failures pass as finished here,
  // and ShowList finds them when it reads the answer.
  return result != -1;
}

// Sends the CMS values twice, as headers through extraHeaders and as query parameters. url is
// taken by value, so the parameters added here do not reach the caller's address.
void LibraryClient::RequestCms(CString url, const BrowseTarget* target, CString& answerFile) {
  if (mode == library_modes::kCmsDirectory) {
    if (target) {
      // extraHeaders outlives this call. Without a target, or with empty metadata, the values of
      // an earlier request stay in the map and are sent again.
      extraHeaders.SetAt("X-CMS-Directory-ID", HeaderValue(target->path));
      if (!target->metadata.IsEmpty())
        extraHeaders.SetAt("X-CMS-Directory-Metadata", HeaderValue(target->metadata));
    }
  } else {
    // Set even without a target: the empty string replaces the path of an earlier request, and the
    // loop below then leaves the parameter out.
    extraHeaders.SetAt("X-CMS-Library-Path", target ? HeaderValue(target->path) : CString());
  }
  const std::pair<const char*, const char*> parameters[] = {
      {"X-CMS-Library-Path", "x-cms-library-path"},
      {"X-CMS-Directory-Metadata", "x-cms-directory-metadata"},
      {"X-CMS-Directory-ID", "x-cms-directory-id"}};
  // Looks at all three names in every CMS mode, so a value already in extraHeaders reaches the
  // query too, whoever put it there.
  for (const auto& [header, parameter] : parameters) {
    CString value;
    if (extraHeaders.Lookup(header, value) && !value.IsEmpty()) AppendUrlParam(url, parameter, value);
  }
  AppendUrlParam(url, "x-time-stamp", TimeStamp());
  const Proxy proxy = ProxyOf(control);
  answerFile = ServiceAnswerFileName().c_str();
  CString localPath;
  // What the request answered is read below like any listing; its result tells nothing more.
  SendHttpRequest(control, url, localPath, nullptr, timeoutSeconds, answerFile,
                  IdentityFor(control, url), proxy.host, proxy.port, proxy.user, proxy.password,
                  nullptr, nullptr, nullptr, &extraHeaders);
}

// Chooses the page's location, list and columns, gets an answer from one of three sources, then
// reads them all through the same SoapAnswer and ReadListing path.
int LibraryClient::ShowList(const BrowseTarget* target) {
  const bool browse = page == library_pages::kBrowse;
  LibraryServiceInfo* location = browse ? currentLocation : chosenLocation;
  // Nothing to list is a success; the list and its columns stay as they are.
  if (!location) return 1;
  WaitCursor wait(browse);
  std::vector<LibraryItem>& items = browse ? browseItems : searchItems;
  int& columns = browse ? browseColumns : searchColumns;
  return Guarded("LibraryClient::ShowList", 0, [&]() -> int {
    // In a directory mode the target may name its own location, which then replaces the one chosen
    // for the page. A search always uses the location's URL.
    CString url = location->URL;
    if (browse && IsDirectoryMode(mode) && target && !target->location.IsEmpty())
      url = target->location;

    // Declared before the SoapAnswer, so it is destroyed after it: the parsed answer is released
    // before the file it was read from is deleted.
    FileRemover downloaded;
    CString answerFile, hostAnswer;
    // An empty URL means the local computer only outside the directory modes. This is tested
    // before the CMS mode, so it takes precedence over it.
    if (url.IsEmpty() && !IsDirectoryMode(mode)) {
      const LocalRoots roots = localRoots ? *localRoots : DefaultLocalRoots();
      LocalLibraryBrowse(target ? target->path.GetString() : "", answerFile, desktopLabel,
                         documentsLabel, mode == library_modes::kImage, locations, roots);
    } else if (IsCmsMode(mode)) {
      RequestCms(url, target, answerFile);
      downloaded.path = answerFile;
    } else {
      const bool finished = ExchangeSoap(url, target, answerFile, hostAnswer);
      // Set before the result is checked, so that a cancelled request's partial file is removed as
      // well.
      downloaded.path = answerFile;
      if (!finished) return 0;
    }

    SoapAnswer answer;
    if (!hostAnswer.IsEmpty())
      ReadSoapAnswerText(answer, hostAnswer.str());
    else
      ReadSoapAnswerFile(answer, answerFile.str());
    // Starts again from the columns that are always shown, whatever the previous listing had; the
    // item list, by contrast, is not cleared.
    columns = library_columns::kAlways;
    if (answer.outcome == SoapOutcome::kNotXml) {
      CString text;
      text.Format("%s [Error SOAP response]",
                  ServiceText(control, "message-box/service-unreachable",
                              "Service is not available!").GetString());
      if (showMessages) ShowServiceFailure(control, "Service is not available!", text);
      return 0;
    }
    // A CMS answer need not be in the service namespace, so for those modes only an answer that is
    // not XML is refused. The empty namespaceUri below belongs to the same rule.
    if (!IsCmsMode(mode) && answer.outcome != SoapOutcome::kAnswered) {
      CString code, fault;
      GetSoapFault(answer.document, code, fault);
      if (showMessages)
        ShowServiceFailure(control, "Service is not available!",
                           fault.IsEmpty()
                               ? CString("Responsed SOAP message doesn't contain quillnote namespace!")
                               : fault);
      return 0;
    }
    ListingShape shape;
    shape.mode = mode;
    shape.browsePage = browse;
    shape.namespaceUri = IsCmsMode(mode) ? "" : kServiceNamespace;
    // The address after the target's override but without the CMS query parameters, since
    // RequestCms added those to its own copy.
    shape.requestUrl = url.str();
    ReadListing(answer.document, shape, items, columns);
    return 1;
  });
}
