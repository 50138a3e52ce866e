#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// An HTTP server for tests, on 127.0.0.1 at a port the kernel picks, started by the constructor
// and stopped by the destructor. It takes one connection at a time: reads one request (through
// its blank line and the body its Content-Length names), records the request's bytes, and plays
// the next answer of its script (the last one again once the script is used up). Answers can
// misbehave: stop early, stall, trickle, reset. It answers whatever request line it gets, so it
// serves as a proxy too.
class ScriptedHttpServer {
 public:
  struct Answer {
    enum class Ending { kClose, kStall, kReset };
    std::string bytes;                // sent as they are
    std::int64_t generatedBody = 0;   // then this many bytes of a repeating pattern
    Ending ending = Ending::kClose;   // kStall keeps the connection open until the client goes
    int delayMs = 0;                  // wait before answering
    int trickleBytes = 0;             // > 0: send in pieces of this size...
    int trickleDelayMs = 0;           // ...with this pause between them
    bool readRequest = true;          // false: answer at once, reading nothing
    // Takes the connection over instead (the socket, the request read so far).
    std::function<void(int fd, const std::string& request)> custom;
  };

  ScriptedHttpServer();
  ~ScriptedHttpServer();
  ScriptedHttpServer(const ScriptedHttpServer&) = delete;
  ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

  // "HTTP/1.0 <status> X" with Content-Length, the extra header lines (each ending "\r\n") and
  // the body.
  static Answer Reply(int status, const std::string& body, const std::string& extraHeaders = "");

  void Add(Answer answer);
  // Answers every request by what it asks (the script is then left alone).
  void Route(std::function<Answer(const std::string& request)> router);

  int port() const { return port_; }
  std::string url(const std::string& path) const;
  std::vector<std::string> requests() const;
  // The last request's bytes; empty when there was none.
  std::string lastRequest() const;
  int connections() const { return connections_; }
  // Whether a request's bytes are kept (by default); without, an empty text stands for each, so
  // that a long run of large requests does not hold them all.
  void KeepRequests(bool keep) { keepRequests_ = keep; }
  // Waits up to ms until count requests are recorded (a request is recorded once it has been
  // read, which can be after the client gave up); answers whether they are.
  bool AwaitRequests(std::size_t count, int ms) const;
  // Ends stalled answers and the thread; the destructor does it too.
  void Stop();

 private:
  void Serve();
  void Handle(int fd);
  Answer NextAnswer(const std::string& request);
  bool SendAll(int fd, const char* data, std::size_t length, int pieceBytes, int pauseMs);
  bool Pause(int ms);
  // Reads and drops what the client sends until it closes, the server stops or limitMs pass
  // (-1: no limit).
  void StallUntilClosed(int fd, int limitMs);

  int listenFd_ = -1;
  int stopFd_ = -1;
  int port_ = 0;
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  mutable std::condition_variable recorded_;
  std::deque<Answer> script_;
  Answer last_;
  std::function<Answer(const std::string&)> router_;
  std::vector<std::string> requests_;
  std::atomic<bool> keepRequests_{true};
  std::thread thread_;
};

// Clears http_proxy, https_proxy, HTTP_PROXY, HTTPS_PROXY, all_proxy, ALL_PROXY, no_proxy and
// NO_PROXY, so that a transport reaches the local server directly.
void ClearProxyEnvironment();
