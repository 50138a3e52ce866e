/*
 * Runs a background thread that accepts connections one after another, normally reads a request
 * from each, records it and sends the answer picked by the router or the script. The script,
 * router and request log are shared with the test's thread under one mutex. Stop writes to an
 * eventfd that is never read, so it stays readable and ends every later poll that watches it,
 * which is how waits, pauses and stalls are broken off.
 */
#include "tests/support/scripted_http_server.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "tests/support/loopback_socket.h"

namespace {

constexpr int kRequestWaitMs = 5000;
constexpr int kDrainMs = 2000;

std::size_t ContentLengthOf(const std::string& head) {
  std::string lower;
  for (char c : head) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  // The search text starts with a line break so that only a header name at the start of a line
  // matches. It is 17 characters long, hence the offset below; strtoull skips the blank after the
  // colon.
  std::size_t at = lower.find("\r\ncontent-length:");
  if (at == std::string::npos) return 0;
  return static_cast<std::size_t>(std::strtoull(lower.c_str() + at + 17, nullptr, 10));
}

}  // namespace

ScriptedHttpServer::ScriptedHttpServer() {
  listenFd_ = ListenOnLoopback(16, port_);
  stopFd_ = eventfd(0, EFD_CLOEXEC);
  if (listenFd_ < 0 || stopFd_ < 0) return;
  // Set before the thread starts, so it needs no lock. It is the answer while nothing has been
  // scripted.
  last_ = Reply(404, "no answer scripted");
  thread_ = std::thread(&ScriptedHttpServer::Serve, this);
}

ScriptedHttpServer::~ScriptedHttpServer() {
  // The thread must be joined before the descriptors it polls are closed.
  Stop();
  if (listenFd_ >= 0) close(listenFd_);
  if (stopFd_ >= 0) close(stopFd_);
}

void ScriptedHttpServer::Stop() {
  std::uint64_t one = 1;
  if (stopFd_ >= 0) (void)!write(stopFd_, &one, sizeof one);
  // The joinable test makes a second Stop harmless, such as the destructor's after an explicit
  // one.
  if (thread_.joinable()) thread_.join();
}

ScriptedHttpServer::Answer ScriptedHttpServer::Reply(int status, const std::string& body,
                                                     const std::string& extraHeaders) {
  Answer answer;
  answer.bytes = "HTTP/1.0 " + std::to_string(status) + " X\r\nContent-Length: " +
                 std::to_string(body.size()) + "\r\n" + extraHeaders + "\r\n" + body;
  return answer;
}

void ScriptedHttpServer::Add(Answer answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  script_.push_back(std::move(answer));
}

void ScriptedHttpServer::Route(std::function<Answer(const std::string&)> router) {
  std::lock_guard<std::mutex> lock(mutex_);
  router_ = std::move(router);
}

std::string ScriptedHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> ScriptedHttpServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::string ScriptedHttpServer::lastRequest() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_.empty() ? std::string() : requests_.back();
}

bool ScriptedHttpServer::AwaitRequests(std::size_t count, int ms) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return recorded_.wait_for(lock, std::chrono::milliseconds(ms),
                            [&] { return requests_.size() >= count; });
}

// Records the request before choosing its answer, so a test woken by AwaitRequests may run before
// the client has its reply. The router is called with mutex_ held: it must not call Add, Route,
// requests or lastRequest on this server, or it would deadlock.
ScriptedHttpServer::Answer ScriptedHttpServer::NextAnswer(const std::string& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.push_back(keepRequests_ ? request : std::string());
  recorded_.notify_all();
  if (router_) return router_(request);
  if (!script_.empty()) {
    // Kept in last_ so that it can be repeated once the script is empty.
    last_ = std::move(script_.front());
    script_.pop_front();
  }
  return last_;
}

// Sleeps, or ends early (false) when the server stops.
bool ScriptedHttpServer::Pause(int ms) {
  pollfd entry{stopFd_, POLLIN, 0};
  return poll(&entry, 1, ms) == 0;
}

bool ScriptedHttpServer::SendAll(int fd, const char* data, std::size_t length, int pieceBytes,
                                 int pauseMs) {
  while (length > 0) {
    // With pieceBytes 4, ten bytes go out as 4, 4 and 2, with a pause after the first two pieces.
    // Zero offers all that is left at once.
    std::size_t piece = pieceBytes > 0 ? std::min<std::size_t>(length, pieceBytes) : length;
    // MSG_NOSIGNAL turns a vanished client into an error return instead of a SIGPIPE that would
    // end the test program.
    ssize_t sent = send(fd, data, piece, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    length -= static_cast<std::size_t>(sent);
    if (pieceBytes > 0 && length > 0 && !Pause(pauseMs)) return false;
  }
  return true;
}

void ScriptedHttpServer::StallUntilClosed(int fd, int limitMs) {
  char sink[4096];
  for (;;) {
    pollfd entries[2] = {{fd, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    // The limit starts anew with each wait, so a client that keeps sending extends it.
    if (poll(entries, 2, limitMs) <= 0 || (entries[1].revents & POLLIN)) return;
    if (recv(fd, sink, sizeof sink, 0) <= 0) return;
  }
}

void ScriptedHttpServer::Handle(int fd) {
  // The next scripted answer is looked at early because it decides whether to read at all. With a
  // router the defaults stand, since the router needs the request first.
  Answer peek;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!router_ && !script_.empty()) peek = script_.front();
  }
  std::string request;
  if (peek.readRequest) {
    // Through the blank line, then the body.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRequestWaitMs);
    std::size_t need = std::string::npos;
    char buffer[65536];
    // need stays npos until the blank line arrives. If that is found at 60 and Content-Length is
    // 5, need becomes 60 + 4 + 5 = 69 bytes.
    while (need == std::string::npos || request.size() < need) {
      int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      deadline - std::chrono::steady_clock::now())
                                      .count());
      pollfd entries[2] = {{fd, POLLIN, 0}, {stopFd_, POLLIN, 0}};
      // On a timeout or stop, whatever has arrived is still recorded and passed on.
      if (left <= 0 || poll(entries, 2, left) <= 0 || (entries[1].revents & POLLIN)) break;
      ssize_t got = recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      request.append(buffer, static_cast<std::size_t>(got));
      std::size_t end = request.find("\r\n\r\n");
      if (need == std::string::npos && end != std::string::npos)
        need = end + 4 + ContentLengthOf(request.substr(0, end + 2));
    }
  }
  Answer answer = NextAnswer(request);
  // A custom handler replaces all that follows, so the delay, trickle and ending fields have no
  // effect with it. It must not close fd, which Serve does.
  if (answer.custom) {
    answer.custom(fd, request);
    return;
  }
  if (answer.delayMs > 0 && !Pause(answer.delayMs)) return;
  bool ok = SendAll(fd, answer.bytes.data(), answer.bytes.size(), answer.trickleBytes,
                    answer.trickleDelayMs);
  static const std::string pattern = [] {
    std::string text;
    for (int i = 0; i < 65536; ++i) text += static_cast<char>('a' + i % 26);
    return text;
  }();
  // A generatedBody of 100000 goes out as 65536 and then 34464 bytes; each piece starts again at
  // 'a'.
  for (std::int64_t left = answer.generatedBody; ok && left > 0;) {
    std::size_t piece = static_cast<std::size_t>(std::min<std::int64_t>(left, 65536));
    ok = SendAll(fd, pattern.data(), piece, answer.trickleBytes, answer.trickleDelayMs);
    left -= static_cast<std::int64_t>(piece);
  }
  if (answer.ending == Answer::Ending::kStall) {
    StallUntilClosed(fd, -1);
  } else if (answer.ending == Answer::Ending::kReset) {
    // Lingering for zero seconds makes the close in Serve send a reset instead of an orderly end.
    linger hard{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  } else {
    // Closing with unread bytes would reset the connection under the answer: let the client
    // finish first.
    shutdown(fd, SHUT_WR);
    StallUntilClosed(fd, kDrainMs);
  }
}

void ScriptedHttpServer::Serve() {
  for (;;) {
    pollfd entries[2] = {{listenFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    if (poll(entries, 2, -1) < 0 || (entries[1].revents & POLLIN)) return;
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Counted on accept, so clients that send nothing count too.
    ++connections_;
    Handle(fd);
    close(fd);
  }
}

// This changes the whole process and is not undone. unsetenv is not safe while other threads read
// the environment, so call it before starting any.
void ClearProxyEnvironment() {
  for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy",
                           "ALL_PROXY", "no_proxy", "NO_PROXY"})
    unsetenv(name);
}
