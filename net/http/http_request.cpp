/*
 * Sends a request either over the socket of HttpClient or through an XMLHTTP transport, and fills
 * the same status, header, body and done fields on both routes. Open comes before Send: it creates
 * the transport or leaves the connecting to the request. On the transport route Send configures
 * the transport, starts it and copies its answer back; for an asynchronous request the ready-state
 * handler does that last step. A socket request redirected to "https:" finishes on a separate
 * transport.
 */
#include "net/http/http_request.h"

#include "net/http/http_response.h"
#include "platform/net/http_syntax.h"
#include "platform/net/xml_http.h"

HttpRequest::HttpRequest(const char* url) : HttpClient(url) {}

// The worker must end before this object's own members go.
HttpRequest::~HttpRequest() { Close(); }

void HttpRequest::ChooseTransport(const RequestTransportSettings* control) {
  // Both switches must be on for the flag to be set. A null control clears it and leaves the proxy
  // settings as they were.
  SetUseXMLHTTP(control && control->enableProxy && control->enableProxyAuthentication);
  if (control && !control->proxy.IsEmpty())
    SetProxy(control->proxy, control->proxyUser, control->proxyPassword, control->proxyPort);
}

int HttpRequest::AddHeader(const char* name, const char* value) {
  // The flag picks the list, and PrepareTransport reads the list by the same flag, so choose the
  // transport before adding headers. A repeated name is sent twice from the base list but replaces
  // its earlier value in the map. The answer here is a count, not a length.
  if (!useXmlHttp_) return HttpClient::AddHeader(name, value);
  std::string_view n = name ? name : "", v = value ? value : "";
  if (!IsHttpToken(n) || !IsSafeHeaderValue(v))
    lastError_ = "HTTP header refused: its name or value would break the request!";
  else
    headerMap_.SetAt(CString(n), CString(v));
  return headerMap_.GetCount();
}

bool HttpRequest::Open() {
  if (UsesXMLHTTP()) {
    xmlHttp_ = CreateXmlHttpTransport();
    return xmlHttp_ != nullptr;
  }
  // True does not mean connected on this route; a failed connection shows up in Send as status
  // 485.
  ConnectOnRequest();
  return true;
}

bool HttpRequest::PrepareTransport(XmlHttpTransport& transport, bool async, int timeout,
                                   const char* file) {
  // Open goes first because XMLHTTP takes request headers only once a request is open.
  if (!transport.Open(method_ == 1 ? "POST" : "GET", url_, async)) return false;
  if (useXmlHttp_) {
    for (const auto& [name, value] : headerMap_) transport.SetRequestHeader(name.str(), value.str());
  } else {
    for (const Header& h : headers_) transport.SetRequestHeader(h.name, h.value);
  }
  if (useProxy_ && !proxyHost_.empty())
    transport.SetProxy(proxyHost_, proxyPort_, proxyUser_, proxyPassword_);
  // 3000 stays 3000, -1 takes defaultTimeout_, and 0, the asynchronous case, passes 0.
  int idle = timeout > 0 ? timeout : timeout < 0 ? defaultTimeout_ : 0;
  transport.SetIdleTimeout(idle);
  // The transport holds the address of abort_, so it must not outlive this object.
  transport.SetCancelFlag(&abort_);
  if (file) transport.SetResponseFile(file);
  return true;
}

bool HttpRequest::TakeTransportAnswer(XmlHttpTransport& transport, const char* file,
                                      char** target) {
  using Failure = XmlHttpTransport::Failure;
  receivedLength_ = 0;
  // Taken before the failure check, so the head of an unusable answer can still be read.
  responseHeaders_ = transport.GetResponseHead();
  statusLine_ = responseHeaders_.substr(0, responseHeaders_.find("\r\n"));
  auto unusable = [this](const char* text) {
    status_ = kHttpStatusBadResponse;
    lastError_ = text;
    return false;
  };
  switch (transport.GetFailure()) {
    case Failure::kNone:
      break;
    case Failure::kConnection:
      // Without a connection there is no answer to judge, so the status is 0; the other failures
      // concern an answer or its file and give 6001.
      status_ = 0;
      lastError_ = "Failed to send request. " + transport.GetFailureDetail();
      return false;
    case Failure::kTargetFile: return unusable("Create target file failed!");
    case Failure::kShortBody: return unusable(kHttpTextShortBody);
    case Failure::kTooLarge: return unusable(kHttpTextTooLarge);
    case Failure::kTimedOut: return unusable(kHttpTextTimedOut);
    case Failure::kBadLength: return unusable(kHttpTextBadLength);
    case Failure::kBadTransferEncoding: return unusable(kHttpTextBadTransferEncoding);
    case Failure::kBadChunks: return unusable(kHttpTextBadChunks);
  }
  status_ = transport.GetStatus();
  FindHeaderValue(responseHeaders_, "Content-Type:", contentType_);
  receivedLength_ = static_cast<int>(transport.GetResponseLength());
  // With a file the body already went there through SetResponseFile. A null target keeps it in
  // result_ for GetResult.
  if (!file) DeliverBody(transport.TakeResponseBody(), target);
  return true;
}

int HttpRequest::Send(const char* path, char** target, int timeout) {
  // The answers differ by route: the socket gives the body length, the transport 1 or 0, where 1
  // for an asynchronous request means only that it started.
  if (!UsesXMLHTTP()) return Request(path, target, timeout);
  contentType_.clear();
  lastError_.clear();
  abort_ = 0;
  done_ = 0;
  location_.clear();
  statusLine_.clear();
  result_.reset();
  resultLength_ = 0;
  status_ = 0;
  receivedLength_ = 0;
  if (!xmlHttp_) {
    lastError_ = "Cannot create XMLHTTP interface.";
    return 0;
  }
  const char* file = target && *target ? *target : nullptr;
  bool async = timeout == 0;
  if (!PrepareTransport(*xmlHttp_, async, timeout, file)) {
    lastError_ = "Cannot open HTTP connection.";
    return 0;
  }
  if (async) {
    workerPath_ = path && *path ? path : path_;
    // OnReadyStateChange reads this copy after Send has returned, when the caller's string may be
    // gone.
    workerTarget_ = file ? file : "";
    // Set before sending, since the answer may complete before Send returns.
    xmlHttp_->SetReadyStateHandler([this](int state) { OnReadyStateChange(state); });
    if (xmlHttp_->Send(body_)) return 1;
    // A send that fails at once is settled here, so a polling caller sees it as done.
    TakeTransportAnswer(*xmlHttp_, file, nullptr);
    done_ = 1;
    return 0;
  }
  xmlHttp_->Send(body_);
  bool whole = TakeTransportAnswer(*xmlHttp_, file, target);
  done_.store(1, std::memory_order_release);
  return whole ? 1 : 0;
}

void HttpRequest::OnReadyStateChange(int readyState) {
  // State 4 is XMLHTTP's "complete"; head and body are not final before it.
  if (readyState != 4 || !xmlHttp_) return;
  TakeTransportAnswer(*xmlHttp_, workerTarget_.empty() ? nullptr : workerTarget_.c_str(), nullptr);
  done_.store(1, std::memory_order_release);
}

bool HttpRequest::ContinueSecureRedirect(char** target, int idleTimeout) {
  // Uses its own transport and waits for it, on the worker if the request runs there. RunExchange
  // has already made the request a GET with an empty body.
  std::unique_ptr<XmlHttpTransport> transport = CreateXmlHttpTransport();
  const char* file = target && *target ? *target : nullptr;
  receivedLength_ = 0;
  if (!transport) {
    status_ = 0;
    lastError_ = "Cannot create XMLHTTP interface.";
  } else if (!PrepareTransport(*transport, false, idleTimeout, file)) {
    status_ = 0;
    lastError_ = "Cannot open HTTP connection.";
  } else {
    transport->Send(body_);
    TakeTransportAnswer(*transport, file, target);
  }
  // True even after a failure: the redirect was handled, and false would make RunExchange replace
  // the error text set above.
  return true;
}

void HttpRequest::Close() {
  if (xmlHttp_) {
    // The handler captures this object, so it is detached before the transport is released.
    xmlHttp_->SetReadyStateHandler(nullptr);
    xmlHttp_.reset();
  }
  Disconnect();
}
