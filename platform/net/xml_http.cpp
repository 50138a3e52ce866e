/*
 * Runs HTTP GET and POST exchanges over libcurl, either blocking inside Send or driven by Qt
 * timers on the event loop. The order is Open, request headers, Send: Open clears the headers, and
 * Send accepts only a freshly opened exchange. Configure prepares each request, the static
 * callbacks collect head and body, and Finish either moves the request on to a redirect's target
 * or stores the outcome. Both modes share these steps and the state in Exchange.
 */
#include "platform/net/xml_http.h"

#include <curl/curl.h>

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/net/http_syntax.h"
#include "platform/system/file_system.h"
#include "platform/text_encoding.h"

namespace {

// How often the event loop looks at an asynchronous exchange.
constexpr int kTickMs = 2;

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsWebUrl(std::string_view url) {
  return AsciiStartsWithNoCase(url, "http://") || AsciiStartsWithNoCase(url, "https://");
}

// Other 3xx answers, such as 304, are kept as the final answer.
bool IsRedirectStatus(long code) {
  return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

// Host (lower case) and port of a URL, the scheme's port when it names none.
std::string HostAndPort(const std::string& url) {
  CURLU* parsed = curl_url();
  std::string key;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* host = nullptr;
    char* port = nullptr;
    curl_url_get(parsed, CURLUPART_HOST, &host, 0);
    curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT);
    key = AsciiLower(host ? host : "") + ":" + (port ? port : "");
    curl_free(host);
    curl_free(port);
  }
  curl_url_cleanup(parsed);
  return key;
}

std::mutex factoryMutex;
std::function<std::unique_ptr<XmlHttpTransport>()> factory;

}  // namespace

// The state of one transport, reused from one Open to the next. It is held by shared_ptr so that a
// timer can refer to it weakly and a running Tick can keep it alive.
struct XmlHttpTransport::Exchange {
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  curl_slist* headerList = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  // The request, as the redirects leave it.
  std::string method;
  std::string url;
  bool async = false;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string requestBody;
  std::string proxyHost, proxyUser, proxyPassword;
  int proxyPort = 0;
  int idleMs = 0;
  std::string responseFile;
  int redirects = 0;
  std::function<void(int)> handler;
  // Not owned; it is read during the transfer, so it must outlive the exchange.
  const std::atomic<int>* cancel = nullptr;
  bool running = false;  // an asynchronous exchange is on the event loop

  // The answer.
  bool following = false;      // this answer is a redirect about to be followed
  bool sawLocation = false;    // its head named a Location
  bool idleExpired = false;
  curl_off_t lastProgress = 0;
  std::chrono::steady_clock::time_point lastArrival;
  bool answerStarted = false;  // the head of the answer to keep has arrived
  std::string head;            // the head arriving now
  std::string keptHead;        // the head of the answer kept
  BodyFraming framing;         // what the head arriving now says of its body's end
  bool targetFailed = false;
  bool tooLarge = false;
  FileWriter file;
  std::string body;
  std::int64_t received = 0;
  // 1 after Open, 2 once the head to keep is in, 3 once body bytes arrive, 4 when the exchange is
  // over.
  int readyState = 0;
  // The last state weighed for the handler; Tick reports only states above it.
  int notifiedState = 0;
  int status = 0;
  Failure failure = Failure::kNone;
  std::string detail;

  Exchange() {
    InitCurlOnce();
    easy = curl_easy_init();
  }

  // Stop comes first, since the easy handle must leave the multi handle before either is cleaned
  // up.
  ~Exchange() {
    Stop();
    if (multi) curl_multi_cleanup(multi);
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headerList);
  }

  // Ends an asynchronous transfer without calling the handler and drops the partly written file.
  // The ready state stays as it was. Without a running transfer it does nothing.
  void Stop() {
    if (running) {
      curl_multi_remove_handle(multi, easy);
      running = false;
      file.Discard();
    }
  }

  // libcurl hands over one complete header line per call. Returning fewer bytes than were given
  // makes it abort the transfer.
  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* exchange = static_cast<Exchange*>(user);
    std::string_view line(data, size * count);
    // A status line starts a new head, so what an interim answer said about Location or length
    // does not leak into the final one.
    if (AsciiStartsWithNoCase(line, "HTTP/")) {
      exchange->sawLocation = false;
      exchange->head.clear();
      exchange->framing = BodyFraming();
    }
    exchange->head.append(line);
    // 9 is the length of "Location:". A header with only blanks after it does not count as a
    // redirect target.
    if (AsciiStartsWithNoCase(line, "Location:") &&
        line.substr(9).find_first_not_of(" \t\r\n") != std::string_view::npos)
      exchange->sawLocation = true;
    if (line == "\r\n" || line == "\n") return exchange->EndOfHead() ? size * count : 0;
    if (!AsciiStartsWithNoCase(line, "HTTP/")) {
      std::string_view header = line.substr(0, line.find_first_of("\r\n"));
      exchange->framing.TakeHeaderLine(header);
      if (exchange->framing.fault() != BodyFraming::Fault::kNone) return 0;
    }
    return size * count;
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* exchange = static_cast<Exchange*>(user);
    size_t n = size * count;
    return exchange->TakeBody(std::string_view(data, n)) ? n : 0;
  }

  // The blank line after a head: an interim answer, a redirect to follow, or the answer to keep.
  bool EndOfHead() {
    // Answers false to abort the transfer. Codes below 200 are interim and leave the state alone,
    // as another head follows. Once the redirect limit is used up, a further redirect is itself
    // the answer.
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    if (code < 200) return true;
    status = static_cast<int>(code);
    // libcurl names the target only once the transfer is over; until then a redirect's body is
    // held in memory, in case its target proves unusable and it is the answer after all.
    following = IsRedirectStatus(code) && redirects < kMaxRedirects && sawLocation;
    return following || StartAnswer();
  }

  // Runs from EndOfHead for an ordinary answer, or late from Finish when a held redirect turns out
  // to be the answer. The response file is created only here, so a followed redirect never touches
  // it.
  bool StartAnswer() {
    answerStarted = true;
    keptHead = head;
    readyState = 2;
    if (!responseFile.empty() && !file.Create(responseFile)) {
      targetFailed = true;
      return false;
    }
    return true;
  }

  bool TakeBody(std::string_view bytes) {
    // Checked before storing, so a body of exactly the limit passes and the first byte beyond it
    // fails.
    if (received + static_cast<std::int64_t>(bytes.size()) > kMaxResponseBytes) {
      tooLarge = true;
      return false;
    }
    if (file.IsOpen()) {
      if (!file.Write(bytes)) {
        targetFailed = true;
        return false;
      }
    } else {
      body.append(bytes);
    }
    received += static_cast<std::int64_t>(bytes.size());
    // A held redirect body does not advance the state; otherwise the handler would hear of an
    // answer that is about to be dropped.
    if (!following) readyState = 3;
    return true;
  }

  // Ends the transfer when it is cancelled or the server has been silent for the idle limit.
  static int OnProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t,
                        curl_off_t uploaded) {
    auto* exchange = static_cast<Exchange*>(user);
    // A non-zero return makes libcurl abort the transfer.
    if (exchange->cancel && exchange->cancel->load()) return 1;
    auto now = std::chrono::steady_clock::now();
    // Both directions are summed, so a slow upload counts as activity even though nothing has been
    // received yet.
    if (downloaded + uploaded != exchange->lastProgress) {
      exchange->lastProgress = downloaded + uploaded;
      exchange->lastArrival = now;
    } else if (now - exchange->lastArrival >= std::chrono::milliseconds(exchange->IdleLimit())) {
      exchange->idleExpired = true;
      return 1;
    }
    return 0;
  }

  int IdleLimit() const { return idleMs > 0 ? idleMs : kIdleCeilingMs; }

  void AddHeaderLine(const std::string& line) {
    // A failed append returns null and leaves the old list intact, so the list is replaced only on
    // success.
    if (curl_slist* grown = curl_slist_append(headerList, line.c_str())) headerList = grown;
  }

  // Sets the easy handle up for the next request of the exchange.
  void Configure() {
    // Clears the options of the previous request, among them the POST settings, which must not
    // carry over when a redirect turns the request into a GET.
    curl_easy_reset(easy);
    curl_slist_free_all(headerList);
    headerList = nullptr;
    bool hasContentType = false;
    for (const auto& [name, value] : headers) {
      // "Name:" alone would tell libcurl to leave the header out; "Name;" sends it empty.
      AddHeaderLine(value.empty() ? name + ";" : name + ": " + value);
      hasContentType = hasContentType || AsciiEqualsNoCase(name, "Content-Type");
    }
    // The empty value stops libcurl from adding "Expect: 100-continue" to larger POSTs.
    AddHeaderLine("Expect:");
    // Likewise suppresses the form content type that libcurl gives a POST by default.
    if (method == "POST" && !hasContentType) AddHeaderLine("Content-Type:");

    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed by Finish, which decides about the method, the body and the identity
    // headers.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Without this, a proxy's reply to CONNECT would reach OnHeader and be taken for the answer's
    // head.
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Exchange::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Exchange::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    // libcurl calls the progress function only when this is 0; cancelling and the idle limit
    // depend on it.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Exchange::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxResponseBytes));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::min(IdleLimit(), kConnectCeilingMs)));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(kExchangeCeilingMs));
    if (method == "POST") {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(requestBody.size()));
      // libcurl keeps this pointer without copying, so requestBody must not change until the
      // transfer ends. The size is set separately because the body may contain NUL bytes.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, requestBody.data());
    } else {
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (!proxyHost.empty()) {
      curl_easy_setopt(easy, CURLOPT_PROXY, proxyHost.c_str());
      curl_easy_setopt(easy, CURLOPT_PROXYPORT, static_cast<long>(proxyPort));
      if (!proxyUser.empty()) {
        curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, proxyUser.c_str());
        curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, proxyPassword.c_str());
      }
    }

    // Resets what belongs to a single answer. The redirect count, the ready state and the request
    // itself carry over to the next hop.
    following = answerStarted = targetFailed = tooLarge = idleExpired = sawLocation = false;
    head.clear();
    keptHead.clear();
    framing = BodyFraming();
    body.clear();
    received = 0;
    lastProgress = 0;
    lastArrival = std::chrono::steady_clock::now();
    status = 0;
    errorBuffer[0] = 0;
  }

  // After one transfer: true when a redirect is to be followed (the request is moved on to it),
  // else the exchange is over and its outcome stored.
  bool Finish(CURLcode result) {
    char* location = nullptr;
    if (result == CURLE_OK && following)
      curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
    // The string belongs to the easy handle, so it is copied before Configure resets that handle.
    // Only http and https targets are followed.
    if (location && IsWebUrl(location)) {
      std::string next = location;
      long code = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
      // A POST answered with 301, 302 or 303 continues as a GET without a body; 307 and 308 repeat
      // the POST with its body.
      if (code == 303 || ((code == 301 || code == 302) && method == "POST")) {
        method = "GET";
        requestBody.clear();
      }
      // Going from "a.example" to "b.example" drops Cookie, Authorization and X- headers. They
      // stay dropped even if a later hop leads back.
      if (HostAndPort(next) != HostAndPort(url)) {
        headers.erase(std::remove_if(headers.begin(), headers.end(),
                                     [](const auto& h) { return IsIdentityHeader(h.first); }),
                      headers.end());
      }
      url = next;
      ++redirects;
      return true;
    }
    if (result == CURLE_OK && following) {
      // A redirect that leads nowhere usable is the answer.
      following = false;
      // The held body is passed through TakeBody again, now into the response file if one is set.
      // The count restarts at 0, or 100 held bytes would be counted as 200.
      std::string held = std::move(body);
      body.clear();
      received = 0;
      if (!StartAnswer() || !TakeBody(held)) result = CURLE_WRITE_ERROR;
    }
    if (result == CURLE_OK) {
      // A failure while closing the file makes an otherwise complete transfer fail.
      failure = file.Close() ? Failure::kNone : Failure::kTargetFile;
    } else if (framing.fault() == BodyFraming::Fault::kBadLength) {
      failure = Failure::kBadLength;
    } else if (framing.fault() == BodyFraming::Fault::kBadTransferEncoding) {
      failure = Failure::kBadTransferEncoding;
    } else if (result == CURLE_RECV_ERROR && answerStarted && framing.chunked() &&
               !idleExpired) {
      failure = Failure::kBadChunks;
    } else if (targetFailed) {
      failure = Failure::kTargetFile;
    } else if (tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
      failure = Failure::kTooLarge;
    } else if ((result == CURLE_OPERATION_TIMEDOUT || idleExpired) && answerStarted) {
      failure = Failure::kTimedOut;
    } else {
      // What is left, a cancelled transfer included, is told apart by whether the head to keep had
      // arrived.
      failure = answerStarted ? Failure::kShortBody : Failure::kConnection;
    }
    if (failure != Failure::kNone) {
      detail = idleExpired ? "no answer within the time limit"
               : errorBuffer[0] ? errorBuffer
                                : curl_easy_strerror(result);
      file.Discard();
      body.clear();
      received = 0;
      // Other failures keep the status already received, for example 200 with a body that broke
      // off.
      if (failure == Failure::kConnection) status = 0;
    }
    following = false;
    readyState = 4;
    return false;
  }

  static void Schedule(const std::shared_ptr<Exchange>& exchange) {
    // Weak, so a pending timer does not keep the exchange alive once its transport is gone. The
    // timer needs a running event loop on the thread that called Send.
    std::weak_ptr<Exchange> weak = exchange;
    QTimer::singleShot(kTickMs, [weak] { Tick(weak); });
  }

  // One look of the event loop: drives the transfer, follows a redirect, tells the handler.
  static void Tick(const std::weak_ptr<Exchange>& weak) {
    std::shared_ptr<Exchange> self = weak.lock();  // keeps it alive while the handler runs
    // A tick still pending after Stop ends here.
    if (!self || !self->running) return;
    int active = 0;
    curl_multi_perform(self->multi, &active);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(self->multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      // Copied first, because removing the handle makes the message invalid.
      CURLcode result = message->data.result;
      curl_multi_remove_handle(self->multi, self->easy);
      if (self->Finish(result)) {
        self->Configure();
        curl_multi_add_handle(self->multi, self->easy);
        break;
      }
      // Cleared before the handler runs, so that the handler may open and send the next request on
      // the same transport.
      self->running = false;
      if (self->handler) self->handler(4);
      return;
    }
    // Only the latest state is told: if head and body arrive within one look, the handler gets 3
    // without a 2. A transfer that ends in one look gives just 4.
    if (self->readyState > self->notifiedState) {
      self->notifiedState = self->readyState;
      if (self->handler) self->handler(self->readyState);
    }
    // Checked again because the handler may have aborted the exchange.
    if (self->running) Schedule(self);
  }
};

XmlHttpTransport::XmlHttpTransport() : exchange_(std::make_shared<Exchange>()) {}

// A handler may destroy the transport while Tick still holds the exchange; stopping here keeps
// that Tick from scheduling another.
XmlHttpTransport::~XmlHttpTransport() { Abort(); }

bool XmlHttpTransport::Open(const std::string& method, const std::string& url, bool async) {
  Exchange& e = *exchange_;
  // Stops a running transfer even if the new arguments are then refused. Proxy, idle limit,
  // response file, cancel flag and handler survive from one Open to the next.
  e.Stop();
  if ((method != "GET" && method != "POST") || !IsWebUrl(url) || !IsSafeRequestTarget(url) ||
      !e.easy)
    return false;
  e.method = method;
  e.url = url;
  e.async = async;
  e.headers.clear();
  e.redirects = 0;
  e.readyState = 1;
  // The handler is therefore not told of state 1.
  e.notifiedState = 1;
  e.status = 0;
  e.failure = Failure::kNone;
  e.detail.clear();
  return true;
}

bool XmlHttpTransport::SetRequestHeader(const std::string& name, const std::string& value) {
  if (!IsHttpToken(name) || !IsSafeHeaderValue(value)) return false;
  // Appended without looking for duplicates: setting a name twice sends two lines.
  exchange_->headers.emplace_back(name, value);
  return true;
}

void XmlHttpTransport::SetProxy(const std::string& host, int port, const std::string& user,
                                const std::string& password) {
  exchange_->proxyHost = host;
  exchange_->proxyPort = port;
  exchange_->proxyUser = user;
  exchange_->proxyPassword = password;
}

void XmlHttpTransport::SetIdleTimeout(int ms) { exchange_->idleMs = ms; }

void XmlHttpTransport::SetResponseFile(const std::string& path) { exchange_->responseFile = path; }

void XmlHttpTransport::SetCancelFlag(const std::atomic<int>* flag) { exchange_->cancel = flag; }

void XmlHttpTransport::SetReadyStateHandler(std::function<void(int)> handler) {
  exchange_->handler = std::move(handler);
}

bool XmlHttpTransport::Send(std::string_view body) {
  Exchange& e = *exchange_;
  // An asynchronous exchange stays in state 1 until its head arrives, so running is tested too, to
  // refuse a second Send.
  if (e.readyState != 1 || e.running) return false;
  e.requestBody.assign(body);
  e.Configure();
  // The blocking form does not call the handler and answers the final outcome; the asynchronous
  // form answers only whether the transfer was started.
  if (!e.async) {
    while (e.Finish(curl_easy_perform(e.easy))) e.Configure();
    return e.failure == Failure::kNone;
  }
  if (!e.multi) e.multi = curl_multi_init();
  if (!e.multi || curl_multi_add_handle(e.multi, e.easy) != CURLM_OK) {
    e.failure = Failure::kConnection;
    e.detail = "the transfer could not be started";
    e.readyState = 4;
    return false;
  }
  e.running = true;
  Exchange::Schedule(exchange_);
  return true;
}

void XmlHttpTransport::Abort() { exchange_->Stop(); }

int XmlHttpTransport::GetReadyState() const { return exchange_->readyState; }
int XmlHttpTransport::GetStatus() const { return exchange_->status; }
const std::string& XmlHttpTransport::GetResponseHead() const { return exchange_->keptHead; }
const std::string& XmlHttpTransport::GetResponseBody() const { return exchange_->body; }
// Leaves the received length untouched, so GetResponseLength still answers the full count
// afterwards.
std::string XmlHttpTransport::TakeResponseBody() { return std::move(exchange_->body); }
std::int64_t XmlHttpTransport::GetResponseLength() const { return exchange_->received; }
XmlHttpTransport::Failure XmlHttpTransport::GetFailure() const { return exchange_->failure; }
const std::string& XmlHttpTransport::GetFailureDetail() const { return exchange_->detail; }

std::unique_ptr<XmlHttpTransport> CreateXmlHttpTransport() {
  std::function<std::unique_ptr<XmlHttpTransport>()> maker;
  {
    // The factory is copied under the lock but called outside it, so a maker may itself use these
    // two functions without a deadlock.
    std::lock_guard<std::mutex> lock(factoryMutex);
    maker = factory;
  }
  if (maker) return maker();
  return std::make_unique<XmlHttpTransport>();
}

// An empty function brings back the libcurl transport.
void SetXmlHttpFactory(std::function<std::unique_ptr<XmlHttpTransport>()> maker) {
  std::lock_guard<std::mutex> lock(factoryMutex);
  factory = std::move(maker);
}
