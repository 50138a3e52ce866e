#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/scripted_http_server.h"

// A web service for tests on 127.0.0.1: each request is answered by its operation (the
// SOAPAction's last segment under SOAP 1.1, else the element inside soap:Body), or by its path
// for the GETs of a CMS; every request's bytes are recorded. The answers can be ordinary, faults,
// slow, cut short, huge, or carry DTDs. It accepts the requests as the services of the field
// must: "charset=utf-8", an unquoted SOAPAction whose value may end in a blank, and a GET that
// repeats a POST's SOAP headers after a 405.
class SoapTestService {
 public:
  using Answer = ScriptedHttpServer::Answer;

  SoapTestService();

  // The answer to every request of the operation ("doLibraryDescribe"), or of a path beginning
  // with the prefix; the last one set wins. Anything else gets a 404.
  void On(const std::string& operation, Answer answer);
  void OnPath(const std::string& pathPrefix, Answer answer);

  // A 200 answer whose soap:Envelope (1.1 or 1.2) holds body in soap:Body.
  static Answer Envelope(const std::string& body, bool soap12 = false);
  // "<ResponseElement xmlns="NS">inner</ResponseElement>" inside an envelope.
  static Answer Response(const std::string& element, const std::string& inner, bool soap12 = false);
  // A SOAP 1.1 fault (faultcode, faultstring) with the status, 500 by default.
  static Answer Fault(const std::string& code, const std::string& text, int status = 500);
  // Any text with the status.
  static Answer Raw(int status, const std::string& body,
                    const std::string& contentType = "text/xml; charset=utf-8");
  // One answer to a POST, another to any other method (the GET a directory is asked again with).
  static Answer ByMethod(Answer forPost, Answer forOther);
  // Waits before answering.
  static Answer Slow(Answer answer, int delayMs);
  // Announces a body twice as long as what it sends, then closes.
  static Answer Cut(const std::string& body);
  // A 200 answer of that many bytes in all: the start of an envelope, then letters.
  static Answer Huge(std::int64_t bytes);
  // An answer in the service namespace whose DTD defines an entity of a billion "lol"s.
  static Answer BillionLaughs();
  // An answer whose DTD names an external entity (a local file) and uses it.
  static Answer ExternalEntity(const std::string& path);

  int port() const { return server_.port(); }
  std::string url(const std::string& path) const { return server_.url(path); }
  std::vector<std::string> requests() const { return server_.requests(); }
  std::string lastRequest() const { return server_.lastRequest(); }
  int connections() const { return server_.connections(); }
  // The requests of the operation, in order.
  std::vector<std::string> RequestsOf(const std::string& operation) const;

  // Parts of a recorded request.
  static std::string OperationOf(const std::string& request);
  static std::string RequestLine(const std::string& request);
  static std::string Body(const std::string& request);
  // The value of the first header of that name (any case), as sent; hasHeader tells a missing
  // one from an empty one.
  static std::string Header(const std::string& request, const std::string& name,
                            bool* hasHeader = nullptr);

 private:
  Answer Route(const std::string& request);

  mutable std::mutex mutex_;
  std::map<std::string, Answer> byOperation_;
  std::vector<std::pair<std::string, Answer>> byPath_;
  ScriptedHttpServer server_;
};
