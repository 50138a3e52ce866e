#pragma once
#include <memory>

#include "net/http/http_client.h"
#include "platform/collections.h"
#include "platform/cstring.h"

class XmlHttpTransport;

// What a control's settings say about the transport of its requests.
struct RequestTransportSettings {
  bool enableProxy = true;
  bool enableProxyAuthentication = true;
  CString proxy;  // the proxy in use; empty for none
  int proxyPort = 80;
  CString proxyUser;
  CString proxyPassword;
};

// The request object of every web feature: an HttpClient that can hand the whole exchange to the
// XMLHTTP transport (over libcurl) instead. Callers choose the transport, add headers, set a POST
// body, open, send with a timeout in ms (0: asynchronous), read the status and body and close;
// both transports fill the same fields. Requests live on their caller's stack, one an exchange.
//
// An "https:" URL always goes through the XMLHTTP transport, since the own client has no TLS;
// so does an own-client redirect to one. The XMLHTTP transport takes the proxy SetProxy gave,
// else the environment's.
class HttpRequest : public HttpClient {
 public:
  explicit HttpRequest(const char* url);
  ~HttpRequest() override;

  // The rule every caller follows: the XMLHTTP transport for a request of a control whose
  // EnableProxy and EnableProxyAuthentication are both on, else the own client; the control's
  // proxy, when one is in use, goes to SetProxy either way. Null: a request without a control.
  void ChooseTransport(const RequestTransportSettings* control);
  // Called right after construction, before headers are added.
  void SetUseXMLHTTP(bool use) { useXmlHttp_ = use; }
  // Whether the exchange goes through the XMLHTTP transport.
  bool UsesXMLHTTP() const { return useXmlHttp_ || IsSecureUrl(); }
  // XMLHTTP: into the header map (a second header of the same name replaces the first), and
  // answers the number of headers. Own client: HttpClient::AddHeader. An unsafe name or value
  // is refused either way.
  int AddHeader(const char* name, const char* value) override;
  // XMLHTTP: makes the transport and answers whether that worked. Own client: answers true;
  // Send opens the connection within its own timeout (for timeout 0 on the worker, so a busy
  // dialog can cancel it), and a failed connection shows as status 485.
  bool Open();
  // Own client: Request, answering the body length. XMLHTTP: the URL as stored (path is not
  // used); timeout 0 starts it and answers 1 at once, with done set on the event loop once the
  // answer is in; otherwise it runs to its end (a positive timeout is the idle limit) and
  // answers 1 when a whole answer arrived, else 0.
  int Send(const char* path, char** target, int timeout);
  void Close();
  // The asynchronous XMLHTTP exchange reached a ready state; 4 delivers the answer.
  void OnReadyStateChange(int readyState);

 protected:
  bool ContinueSecureRedirect(char** target, int idleTimeout) override;

 private:
  // Opens the transport on the URL with this request's method, headers, proxy and limits.
  bool PrepareTransport(XmlHttpTransport& transport, bool async, int timeout, const char* file);
  // Fills the status, length and error fields from the transport; the body goes to *target,
  // or is kept for GetResult when target is null. False when no whole answer arrived.
  bool TakeTransportAnswer(XmlHttpTransport& transport, const char* file, char** target);

  bool useXmlHttp_ = false;
  std::unique_ptr<XmlHttpTransport> xmlHttp_;
  CMapStringToString headerMap_;
};
