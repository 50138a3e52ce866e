// HttpClient: the connection, the request's bytes, the answer, redirects and the worker.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>

#include "foundation/encoders.h"
#include "net/http/http_client.h"
#include "net/http/http_response.h"
#include "platform/net/http_syntax.h"
#include "platform/system/file_system.h"
#include "platform/text_encoding.h"

namespace {

constexpr const char* kNoConnection = "HTTP/LIB 485 Could Not Connect Socket.";
constexpr const char* kTargetFailed = "Create target file failed!";
constexpr const char* kAborted = "HTTP request aborted!";
constexpr const char* kReset = "HTTP connection was reset before the answer ended!";
constexpr const char* kUnsafePath = "URL holds a blank or a control character!";
constexpr int kPieceBytes = 8192;
// Room reserved up front for a body of known length, in memory.
constexpr std::int64_t kMaxReserveBytes = std::int64_t{16} << 20;

}  // namespace

// The worker is joined first because it writes the fields cleared below. StopWorker leaves abort_
// and done_ set, so both are cleared after it. URL, headers, method, POST body and the redirect
// counters survive.
void HttpClient::ResetForConnection() {
  StopWorker();
  done_ = 0;
  abort_ = 0;
  wake_.Reset();
  result_.reset();
  resultLength_ = 0;
  status_ = 0;
  receivedLength_ = 0;
  responseHeaders_.clear();
  requestText_.clear();
  connectPending_ = false;
}

bool HttpClient::Connect() {
  ResetForConnection();
  return OpenConnection(defaultTimeout_);
}

// Drops an open connection as well, so the next request starts on a fresh one. connectPending_ is
// what lets Request pass its check for an open socket.
void HttpClient::ConnectOnRequest() {
  ResetForConnection();
  socket_.reset();
  connected_ = false;
  connectPending_ = true;
}

bool HttpClient::OpenConnection(int waitMs) {
  // The old connection goes before any check, so each failure below leaves no socket and
  // connected_ false.
  socket_.reset();
  connected_ = false;
  if (host_.empty()) {
    lastError_ = "Host address is empty";
    return false;
  }
  if (IsSecureUrl()) {
    // Without TLS the request would travel in plain text.
    lastError_ = "HTTPS is not spoken by this client: the request was not sent!";
    return false;
  }
  bool viaProxy = useProxy_ && !proxyHost_.empty();
  // With a proxy the connection goes to the proxy's address, while host_ and port_ still name the
  // real server in the Host line. The socket gets the address of wake_ so that StopWorker can end
  // its waits.
  socket_ = std::make_unique<TcpSocket>(viaProxy ? proxyHost_.c_str() : host_.c_str(),
                                        viaProxy ? proxyPort_ : port_, waitMs, &wake_);
  if (socket_->Connect()) {
    connected_ = true;
    return true;
  }
  // The error text has to be read before the socket that holds it is released.
  lastError_ = "Open socket error:" + socket_->GetError();
  socket_.reset();
  return false;
}

bool HttpClient::SendRequest(const char* path) {
  if (!socket_ || !connected_) {
    lastError_ = kNoConnection;
    return false;
  }
  bool viaProxy = useProxy_ && !proxyHost_.empty();
  // A proxy needs the absolute URL to know where to forward the request, so path is ignored there.
  // On a direct connection an empty or null path falls back to path_.
  std::string target = viaProxy ? url_ : path && *path ? path : path_;
  if (!IsSafeRequestTarget(target)) {
    lastError_ = kUnsafePath;
    return false;
  }
  // AbsoluteLocation resolves a relative redirect against this path, which may differ from path_
  // when the caller gave its own.
  if (!viaProxy) requestedPath_ = target;
  requestText_ = (method_ == 1 ? "POST " : "GET ") + target + " " + version_ + "\r\n";
  requestText_ += "Host: " + host_;
  if (port_ != 80) requestText_ += ":" + std::to_string(port_);
  requestText_ += "\r\n";
  if (viaProxy && !proxyUser_.empty()) {
    // Basic credentials are "user:password" in Base64: "a:b" becomes "YTpi". If the encoding
    // yields nothing, the header is left out and the request still goes.
    std::string credentials = proxyUser_ + ":" + proxyPassword_;
    char* encoded = nullptr;
    int length = 0;
    // One line: a wrapped encoding would split the header.
    Base64Encode(credentials.data(), static_cast<int>(credentials.size()), &encoded, &length,
                 false);
    if (encoded && length > 0)
      requestText_ += "Proxy-authorization: Basic " + std::string(encoded, length) + "\r\n";
    delete[] encoded;
  }
  requestText_ += "Cache-Control: no-cache\r\n";
  // The length must be written before SendBody, which clears body_. A POST without data still
  // announces length 0.
  if (method_ == 1) requestText_ += "Content-Length: " + std::to_string(body_.size()) + "\r\n";
  for (const Header& h : headers_) requestText_ += h.name + ": " + h.value + "\r\n";
  requestText_ += "\r\n";
  // A failed send shows up as a missing answer.
  socket_->Send(requestText_.data(), static_cast<int>(requestText_.size()));
  // The body follows the blank line that ends the headers. Clearing it after sending means a later
  // request does not repeat it.
  if (method_ == 1) SendBody();
  return true;
}

bool HttpClient::SendBody() {
  if (socket_ && connected_ && !body_.empty())
    socket_->Send(body_.data(), static_cast<int>(body_.size()));
  body_.clear();
  return true;
}

std::string HttpClient::AbsoluteLocation(const std::string& value) const {
  if (AsciiStartsWithNoCase(value, "http://") || AsciiStartsWithNoCase(value, "https://")) return value;
  // "//host/x" keeps the scheme of the URL it came from.
  if (value.rfind("//", 0) == 0) return scheme_.substr(0, scheme_.size() - 2) + value;
  std::string base;
  if (value.empty() || value[0] != '/') {
    std::string folder = requestedPath_.empty() ? path_ : requestedPath_;
    // The query goes first, because a slash inside it would pass for a folder. With
    // "/a/b.html?x=/c" requested, "d.html" resolves to "/a/d.html". A value starting with "/"
    // skips this and keeps base empty.
    folder = folder.substr(0, folder.find('?'));
    std::size_t cut = folder.find_last_of("/\\");
    if (cut != std::string::npos) base = folder.substr(0, cut + 1);
  }
  std::string authority = host_;
  if (port_ != 80) authority += ":" + std::to_string(port_);
  return "http://" + authority + base + value;
}

int HttpClient::DeliverBody(std::string&& body, char** target) {
  int length = static_cast<int>(body.size());
  // The two extra bytes end the text for readers of char and of UTF-16 alike and are not counted
  // in the length. An empty body still gets a buffer, so the pointer is not null.
  auto buffer = std::make_unique<char[]>(body.size() + 2);  // zero-filled
  std::memcpy(buffer.get(), body.data(), body.size());
  if (target) {
    *target = buffer.release();
  } else {
    result_ = std::move(buffer);
    resultLength_ = length;
  }
  return length;
}

// Feeds the arriving pieces to the reader, which passes body bytes on to the sink, until the
// answer is whole, fails, falls silent, is aborted or loses its connection. The part after the
// loop decides which of these happened; only a whole answer reaches the caller.
int HttpClient::ReceiveResponse(char** target, int idleTimeout) {
  if (!socket_ || !connected_) {
    lastError_ = kNoConnection;
    status_ = kHttpStatusNoConnection;
    return 0;
  }
  const char* file = target && *target ? *target : nullptr;
  HttpResponseReader reader;
  FileWriter writer;
  bool fileFailed = false;
  std::string body;
  auto sink = [&](std::string_view bytes) {
    if (!file) {
      // Content-Length is the server's word, so at most 16 MiB is reserved on it: a claim of 100
      // MiB reserves 16 and the string grows as bytes really arrive.
      if (body.empty() && reader.head().contentLength > 0)
        body.reserve(static_cast<std::size_t>(
            std::min(reader.head().contentLength, kMaxReserveBytes)));
      body.append(bytes);
      return true;
    }
    // The file is created with the first body bytes, and a failed Create skips the Write.
    // fileFailed is remembered because the sink can only answer false, not say why.
    fileFailed = (!writer.IsOpen() && !writer.Create(file)) || !writer.Write(bytes);
    return !fileFailed;
  };

  using Clock = std::chrono::steady_clock;
  auto lastArrival = Clock::now();
  bool timedOut = false;
  auto reading = [&] {
    auto s = reader.state();
    return s == HttpResponseReader::State::kHead || s == HttpResponseReader::State::kBody;
  };
  char piece[kPieceBytes];
  while (socket_->IsConnected() && reading() && !abort_) {
    if (idleTimeout >= 0) {
      // The limit measures silence, not the whole transfer: with 5000 ms, an answer that sends
      // something every 4 seconds can run for as long as it likes.
      auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastArrival);
      if (idle.count() >= idleTimeout) {
        timedOut = true;
        break;
      }
    }
    // One short turn at a time: what has arrived is taken at once, so the loop ends as soon as
    // the answer is whole, even on a connection the server keeps open.
    int got = socket_->Receive(piece, kPieceBytes, 0);
    if (got > 0) {
      lastArrival = Clock::now();
      reader.Take(std::string_view(piece, static_cast<std::size_t>(got)), sink);
    }
  }

  // This covers a close, a timeout and an abort alike, as long as no byte came. lastError_ is not
  // set here, so the status is the only sign.
  if (reader.empty()) {
    status_ = kHttpStatusNoResponse;
    receivedLength_ = 0;
    return 0;
  }
  std::string failure;
  // Still reading after the loop means the answer's end was not seen. Abort, timeout and reset
  // each rule out a whole answer; only an orderly close is reported to the reader, which then
  // judges whether the body may end there.
  if (reading()) {
    if (abort_)
      failure = kAborted;
    else if (timedOut)
      failure = kHttpTextTimedOut;
    else if (socket_->WasReset())
      failure = kReset;  // without a length the close marks the end; a reset does not
    else
      reader.Close();
  }
  if (reader.state() == HttpResponseReader::State::kFailed) failure = reader.error();
  // Comes last so that the file's error replaces whatever the reader made of the sink's refusal.
  if (fileFailed) failure = kTargetFailed;
  const HttpResponseHead& head = reader.head();
  // Copied before the failure check, so the caller can look at the status line and headers of an
  // unusable answer too.
  statusLine_ = head.statusLine;
  responseHeaders_ = head.block;
  // An empty body never reaches the sink, so its file is created here. A file that cannot be
  // closed counts as failed, since its contents may be incomplete.
  if (failure.empty() && file && ((!writer.IsOpen() && !writer.Create(file)) || !writer.Close()))
    failure = kTargetFailed;
  if (!failure.empty()) {
    writer.Discard();
    status_ = kHttpStatusBadResponse;
    receivedLength_ = 0;
    lastError_ = failure;
    return 0;
  }

  status_ = head.status;
  // RunExchange follows only a 302 with a filled location_; a 301 or 303 comes back as an ordinary
  // answer.
  std::string location;
  // The whole Location: a cut one would lead where the server never sent anyone.
  if (status_ == 302 && FindHeaderValue(head.block, "Location:", location, head.block.size()) &&
      !location.empty())
    location_ = AbsoluteLocation(location);
  FindHeaderValue(head.block, "Content-Type:", contentType_);
  receivedLength_ = static_cast<int>(reader.bodyBytes());
  if (file) return receivedLength_;
  return DeliverBody(std::move(body), target);
}

int HttpClient::Request(const char* path, char** target, int timeout) {
  if (!connectPending_ && (!socket_ || !connected_)) {
    lastError_ = kNoConnection;
    // Marked done so that a caller polling for the end does not wait for a request that was not
    // started.
    done_ = 1;
    status_ = kHttpStatusNoConnection;
    return 0;
  }
  // A finished thread stays joinable until joined, and assigning a new one over it would terminate
  // the program. While it still runs, the call leaves before touching fields the worker is using.
  if (worker_.joinable()) {
    if (!IsDone()) {
      lastError_ = "A request is already running!";
      return 0;
    }
    worker_.join();
  }
  contentType_.clear();
  lastError_.clear();
  // An abort or wake signal left from earlier would end the new exchange at its first wait.
  abort_ = 0;
  wake_.Reset();
  done_ = 0;
  location_.clear();
  statusLine_.clear();
  result_.reset();
  resultLength_ = 0;
  if (path && *path && !IsSafeRequestTarget(path)) {
    lastError_ = kUnsafePath;
    done_ = 1;
    return 0;
  }
  if (timeout == 0) {
    // The worker gets copies, so the caller's strings may go as soon as Request returns.
    workerPath_ = path && *path ? path : path_;
    workerTarget_ = target && *target ? *target : "";
    worker_ = std::thread(&HttpClient::WorkerThread, this);
    return 0;
  }
  // A timeout of -1 takes defaultTimeout_, say 5000; if that is still -1, the idle limit becomes
  // 60000.
  if (timeout < 0) timeout = defaultTimeout_;
  int length = RunExchange(path ? path : "", target, timeout > 0 ? timeout : kIdleCeilingMs,
                           INT_MAX, false);
  done_.store(1, std::memory_order_release);
  return length;
}

int HttpClient::RunExchange(const std::string& path, char** target, int idleTimeout,
                            int redirectLimit, bool inWorker) {
  // Must be settled before the first answer: ReceiveResponse stores a body in *target, which would
  // then look like a file name.
  const bool inMemory = target && !*target;
  // The request's own limit bounds every wait: the connect, each send and each silence.
  if (connectPending_) {
    connectPending_ = false;
    if (!OpenConnection(idleTimeout)) {
      status_ = kHttpStatusNoConnection;
      if (!abort_) lastError_ = kNoConnection;
      return 0;
    }
  } else if (socket_) {
    socket_->SetDefaultTimeout(idleTimeout);
  }
  std::string requestPath = path;
  for (int followed = 0;; ++followed) {
    SendRequest(requestPath.empty() ? nullptr : requestPath.c_str());
    int length = ReceiveResponse(target, idleTimeout);
    // The worker's limit of 1 follows one 302 and returns a second as the answer. A synchronous
    // request is bound by redirectBudget_ alone, which is not refilled here and so counts down
    // across requests.
    if (status_ != 302 || location_.empty() || followed >= redirectLimit || redirectBudget_ == 0 ||
        abort_)
      return length;
    ++redirectCount_;
    if (redirectBudget_ > 0) --redirectBudget_;
    // The redirect's own body is no answer.
    if (inMemory) {
      // Null again, so that the next ReceiveResponse allocates a buffer instead of opening a file
      // named by the old body.
      delete[] *target;
      *target = nullptr;
    } else if (target) {
      DeleteFile(*target);
    }
    result_.reset();
    resultLength_ = 0;
    std::string location = location_;
    std::string badRedirect =
        (inWorker ? "Redirect URL string error(\"" : "HTTP/LIB 416 Bad Redirect URL(\"") + location +
        "\")!";
    // Saved before SetURL overwrites them. Host names ignore case, but another port counts as
    // another server: going from h:80 to h:8080 drops the identity headers.
    std::string oldHost = AsciiLower(host_);
    int oldPort = port_;
    socket_.reset();
    connected_ = false;
    // A redirected POST goes on as a GET without its body, also when it continues over TLS.
    method_ = 0;
    body_.clear();
    if (!SetURL(location.c_str())) {
      lastError_ = badRedirect;
      return 0;
    }
    // Who the user is goes to the host the user asked for, not to wherever it redirects.
    if (AsciiLower(host_) != oldHost || port_ != oldPort)
      std::erase_if(headers_, [](const Header& h) { return IsIdentityHeader(h.name); });
    if (IsSecureUrl()) {
      if (ContinueSecureRedirect(target, idleTimeout)) return receivedLength_;
      lastError_ = badRedirect;
      return 0;
    }
    OpenConnection(idleTimeout);  // a failure shows up as status 485 in the next turn
    // The caller's path belonged to the old URL; empty makes SendRequest use the path SetURL just
    // stored.
    requestPath.clear();
  }
}

bool HttpClient::ContinueSecureRedirect(char**, int) { return false; }

void HttpClient::WorkerThread() {
  char* memory = nullptr;
  char* file = workerTarget_.empty() ? nullptr : workerTarget_.data();
  int length = RunExchange(workerPath_, file ? &file : &memory,
                           defaultTimeout_ > 0 ? defaultTimeout_ : kIdleCeilingMs, 1, true);
  if (!file) {
    // The buffer moves to result_, where GetResult finds it. An empty body is freed instead, so
    // GetResult then hands out null and 0.
    if (length > 0 && memory) {
      result_.reset(memory);
      resultLength_ = length;
    } else {
      delete[] memory;
    }
  }
  done_.store(1, std::memory_order_release);
}

void HttpClient::StopWorker() {
  if (!worker_.joinable()) return;
  // The flag is set before the signal, so a woken wait finds it and leaves instead of going round
  // again. The worker itself must not call this, since a thread cannot join itself.
  abort_ = 1;
  wake_.Signal();
  worker_.join();
  done_.store(1, std::memory_order_release);
}

void HttpClient::Disconnect() {
  abort_ = 1;
  StopWorker();
  // Released only after the join, because the worker may be inside the socket until then.
  socket_.reset();
  connected_ = false;
  method_ = 0;
}
