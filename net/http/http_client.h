#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/http/tcp_socket.h"
#include "platform/cstring.h"
#include "platform/net/winsock.h"

// Statuses of the client's own, beside those a server sends.
constexpr int kHttpStatusNoConnection = 485;  // "HTTP/LIB 485 Could Not Connect Socket."
constexpr int kHttpStatusNoResponse = 6000;   // the connection ended without a byte
constexpr int kHttpStatusBadResponse = 6001;  // an answer cut short, too large or unreadable

// The own HTTP/1.0 client over one TcpSocket. It splits a URL, connects (directly or through a
// proxy with Basic credentials), writes one GET or POST, reads the whole answer, follows 302
// redirects and hands the body back in memory or as a file. A request runs synchronously with
// an idle limit, or on a worker thread that the caller polls.
//
// It has no TLS: an "https:" URL is never sent (HttpRequest sends it through the XMLHTTP
// transport). Every text it puts into a request is checked first: a URL or path with a byte
// below 0x21, a header name that is no token and a header value holding CR, LF or NUL are
// refused. An answer counts only when it arrived whole: a body shorter than its Content-Length,
// an answer larger than 256 MiB or one that stopped arriving gives status 6001, no body, and no
// target file.
//
// Threads: the worker writes the results and sets done last; the caller reads them once it has
// seen done. Disconnect stops the worker at once (the wake event ends its waits) and always
// joins it.
class HttpClient {
 public:
  // 302 answers followed by one synchronous request; the worker follows one.
  static constexpr int kRedirectBudget = 5;
  // The idle limit of a request that names none: a silent server never holds it for ever.
  static constexpr int kIdleCeilingMs = 60000;

  // With a URL, NormalizeURL splits it at once.
  explicit HttpClient(const char* url = nullptr);
  virtual ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The value of a header in a head block (see FindHeaderValue); name ends in its colon.
  virtual bool GetHeaderValue(const char* headers, const char* name, CString& value);
  // Closes the connection and forgets the last answer's body, status and length.
  virtual void CloseSocket();
  // The value of the n-th (from 1) "HREF=" in any case: blanks, tabs, line ends and quotes
  // before it are skipped and end it; at most 300 characters.
  virtual bool GetHref(const char* text, int length, CString& value, int n);
  // Stores the URL (with "http://" in front when it names no scheme) and splits it.
  virtual bool SetURL(const char* url);
  // The polling call of an asynchronous request: answers done; once done, hands out the body
  // kept in memory (new[]; the caller owns it from then on) and its length.
  virtual bool GetResult(char** body, int* length);
  // With a host: the proxy's host and port, and the user and password when not empty.
  virtual void SetProxy(const char* host, const char* user, const char* password, int port);
  // Sends the POST body on the open connection and forgets it.
  virtual bool SendBody();
  // length > 0: the request becomes a POST of a copy of the bytes; other lengths change nothing.
  virtual bool SetPostData(const char* data, int length);
  // Reads the answer. *target names a file for the body, or is null to receive it in a new[]
  // buffer followed by two zero bytes; target itself null keeps the body for GetResult. Answers
  // the body length (0 on failure).
  virtual int ReceiveResponse(char** target, int idleTimeout);
  // Writes the request line and headers (and a POST's body). path, when given, replaces the
  // URL's path on a direct connection.
  virtual bool SendRequest(const char* path);
  // Request with a UTF-16 target: a file name, or null to receive the body as new[] UTF-16 text
  // (taken as it is after the mark FF FE, else decoded from UTF-8), zero-terminated.
  virtual int RequestWide(const char* path, char16_t** target, int timeout);
  // One exchange on the open connection: timeout 0 runs it on the worker and answers 0 at
  // once; a positive timeout is the idle limit in ms; a negative one takes the default timeout.
  // Without either the idle limit is kIdleCeilingMs. Answers the body length; 0 on failure.
  virtual int Request(const char* path, char** target, int timeout);
  // 1 when split; -1 for a missing argument or a bad port, -2 when the URL does not begin with
  // the scheme or is shorter than 9 characters.
  virtual int ParseURL(const char* scheme, const char* url, std::string& host, int& port,
                       std::string& path);
  // "http://" or "https://" in any case, or none (then "http://" is meant); a URL beginning
  // with "/" is refused.
  virtual bool NormalizeURL(const char* url, std::string& host, int& port, std::string& path);
  // Stops the worker and closes the connection.
  virtual void Disconnect();
  virtual bool Connect();
  virtual const char* GetError();
  // Appends "name: value" to the extra header block; answers the block's new length. A name
  // that is no HTTP token or a value holding CR, LF or NUL is refused with an error text.
  virtual int AddHeader(const char* name, const char* value);

  // Whether the request has finished; unlike GetResult it never hands out the body.
  bool IsDone() const { return done_.load(std::memory_order_acquire) != 0; }
  int GetStatus() const { return status_; }
  int GetReceivedLength() const { return receivedLength_; }
  const std::string& GetStatusLine() const { return statusLine_; }
  const std::string& GetResponseHeaders() const { return responseHeaders_; }
  const std::string& GetContentType() const { return contentType_; }
  const std::string& GetLocation() const { return location_; }
  int GetRedirectCount() const { return redirectCount_; }
  const std::string& GetURL() const { return url_; }
  const std::string& GetHost() const { return host_; }
  int GetPort() const { return port_; }
  const std::string& GetPath() const { return path_; }
  // The default timeout in ms: the bound of connect and send waits, and the idle limit of a
  // request with a negative timeout. -1 (none) until set.
  void SetTimeout(int ms) { defaultTimeout_ = ms; }

 protected:
  struct Header {
    std::string name, value;
  };

  // The exchange of Request and the worker: send, receive, follow up to redirectLimit 302s.
  int RunExchange(const std::string& path, char** target, int idleTimeout, int redirectLimit,
                  bool inWorker);
  // A Location value made absolute against the path last requested.
  std::string AbsoluteLocation(const std::string& value) const;
  // An "https:" redirect target, which this client cannot reach: answers false, so the
  // redirect counts as unusable. HttpRequest continues it over its TLS transport.
  virtual bool ContinueSecureRedirect(char** target, int idleTimeout);
  // Opens the connection without touching the request's flags, its waits bounded by waitMs
  // (negative: the socket's own default).
  bool OpenConnection(int waitMs);
  // Clears what a previous exchange left: the worker, the flags, the answer.
  void ResetForConnection();
  // Like Connect, but the connection is opened by the next Request: within that request's own
  // time limit, and for an asynchronous request on the worker, so no caller waits for a
  // connect it cannot cancel. A connection that fails then shows as status 485.
  void ConnectOnRequest();
  void StopWorker();
  void WorkerThread();
  bool IsSecureUrl() const;
  // Stores the body of an answer where the caller asked for it.
  int DeliverBody(std::string&& body, char** target);

  std::vector<Header> headers_;  // the extra header block, in the order added
  std::string statusLine_;
  int redirectCount_ = 0;
  int redirectBudget_ = kRedirectBudget;
  std::string version_ = "HTTP/1.0";
  std::string path_ = "/";
  std::string host_;
  std::string url_;
  std::string scheme_ = "http://";
  std::string proxyPassword_;
  std::string proxyUser_;
  std::string proxyHost_;
  int defaultTimeout_ = -1;
  int port_ = 80;
  std::unique_ptr<TcpSocket> socket_;
  std::string responseHeaders_;
  std::string requestText_;
  std::string requestedPath_;  // the path of the last request line sent directly
  int method_ = 0;  // 0 GET, 1 POST
  std::string body_;
  std::atomic<int> done_{0};
  std::atomic<int> abort_{0};
  std::unique_ptr<char[]> result_;  // the body kept for GetResult, followed by two zero bytes
  int resultLength_ = 0;
  bool useProxy_ = false;
  int proxyPort_ = 80;
  std::string workerPath_;
  std::string workerTarget_;  // empty: the body stays in memory
  int status_ = 0;
  int receivedLength_ = 0;
  std::string lastError_;
  std::string location_;
  std::string contentType_;
  bool connected_ = false;
  bool connectPending_ = false;  // ConnectOnRequest: the next Request opens the connection
  std::thread worker_;
  WakeEvent wake_;
};
