#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// MSXML's XMLHTTP request object, over libcurl: one exchange (open, request headers, send) that
// runs synchronously or is driven from the calling thread's event loop, and the status and body
// of its answer.
//
// Interim answers (1xx) are passed over. Where a body ends is read by BodyFraming
// (platform/net/http_syntax.h), as the own client reads it, so both refuse the same answers.
// Redirects (301, 302, 303, 307, 308 to "http:" or "https:") are followed up to kMaxRedirects
// times; an answer after that is kept as it is. A redirect to another host or port drops Cookie,
// Authorization and every "X-" header; 303, and 301 or 302 after a POST, continue as GET.
// Without a proxy of its own the transport takes the environment's (http_proxy, https_proxy,
// no_proxy). Every wait is bounded: the connection by kConnectCeilingMs, a silent server by the
// idle limit, the whole exchange by kExchangeCeilingMs.
class XmlHttpTransport {
 public:
  static constexpr int kMaxRedirects = 5;
  static constexpr std::int64_t kMaxResponseBytes = std::int64_t{256} << 20;
  static constexpr int kConnectCeilingMs = 30000;
  static constexpr int kIdleCeilingMs = 60000;
  static constexpr int kExchangeCeilingMs = 600000;

  // Why an exchange gave no whole answer.
  enum class Failure {
    kNone,
    kConnection,  // no answer: refused, unreachable, unreadable, or a refused request
    kTargetFile,  // the response file could not be written
    kShortBody,   // the server closed before the body its Content-Length announced
    kTooLarge,    // the answer is larger than kMaxResponseBytes
    kTimedOut,    // the answer stopped arriving
    kBadLength,   // Content-Length is no number, or two lines of it differ
    kBadTransferEncoding,  // a transfer coding other than chunked
    kBadChunks,   // the chunked framing of the body cannot be read
  };

  XmlHttpTransport();
  ~XmlHttpTransport();
  XmlHttpTransport(const XmlHttpTransport&) = delete;
  XmlHttpTransport& operator=(const XmlHttpTransport&) = delete;

  // open: "GET" or "POST" of an "http:" or "https:" URL. False for anything else, and for a URL
  // holding a blank or a control character.
  bool Open(const std::string& method, const std::string& url, bool async);
  // False, and nothing added, for a name that is not an HTTP token or a value holding CR, LF or
  // NUL. A second header of the same name is sent as well.
  bool SetRequestHeader(const std::string& name, const std::string& value);
  // An empty host leaves the proxy to the environment; an empty user sends no credentials.
  void SetProxy(const std::string& host, int port, const std::string& user,
                const std::string& password);
  // How long the server may stay silent, in ms; 0 or less gives kIdleCeilingMs. Also bounds the
  // connection when shorter than kConnectCeilingMs.
  void SetIdleTimeout(int ms);
  // The body goes to this file (the old one deleted, a new one made when the answer arrives)
  // instead of memory. A failed exchange leaves no file.
  void SetResponseFile(const std::string& path);
  // Called on the event loop with each ready state an asynchronous exchange reaches (2 headers
  // received, 3 body arriving, 4 done), 4 last.
  void SetReadyStateHandler(std::function<void(int readyState)> handler);

  // A synchronous exchange on another thread ends within about a second once *flag is non-zero.
  void SetCancelFlag(const std::atomic<int>* flag);

  // Synchronous: the whole exchange; true when a whole answer arrived. Asynchronous: starts it
  // and answers true; the event loop drives it from then on.
  bool Send(std::string_view body);
  // Stops an exchange in progress; no handler call follows.
  void Abort();

  int GetReadyState() const;  // 0 before Open, 1 opened, 2 and 3 on the way, 4 done
  int GetStatus() const;      // of the answer kept; 0 when none
  // The head of the answer kept, its status line through its blank line; empty when none.
  const std::string& GetResponseHead() const;
  // The body in memory; empty while a response file is set.
  const std::string& GetResponseBody() const;
  std::string TakeResponseBody();
  std::int64_t GetResponseLength() const;
  Failure GetFailure() const;
  // libcurl's own words on the failure.
  const std::string& GetFailureDetail() const;

 private:
  struct Exchange;
  std::shared_ptr<Exchange> exchange_;
};

// The stand-in for CoCreateInstance: a new transport, or null when none can be made.
std::unique_ptr<XmlHttpTransport> CreateXmlHttpTransport();
// Replaces the maker (one that answers null stands for a missing component); null puts back the
// standard one.
void SetXmlHttpFactory(std::function<std::unique_ptr<XmlHttpTransport>()> factory);
