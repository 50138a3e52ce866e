/*
 * Answers SOAP requests through a router: Route tries the path prefixes first, then the operation
 * name, and falls back to a 404. The builders make the answers a test registers with On and
 * OnPath, from plain envelopes and faults to replies that are late, cut short, oversized or full
 * of entities. The request helpers pick raw request text apart for Route and RequestsOf. A mutex
 * guards both answer tables, because Route runs on the server's thread while a test may still be
 * registering.
 */
#include "tests/support/soap_test_service.h"

#include <sys/socket.h>

#include <cctype>

#include "net/soap/soap_envelope.h"

namespace {

std::string Lower(std::string text) {
  // tolower is undefined for negative values, which a plain char above 127 can have, hence the
  // cast.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Head(const std::string& request) { return request.substr(0, request.find("\r\n\r\n")); }

}  // namespace

SoapTestService::SoapTestService() {
  server_.Route([this](const std::string& request) { return Route(request); });
}

// A second answer for the same operation replaces the first.
void SoapTestService::On(const std::string& operation, Answer answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  byOperation_[operation] = std::move(answer);
}

void SoapTestService::OnPath(const std::string& pathPrefix, Answer answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Inserted at the front so that the newest matching prefix wins, even over a longer one added
  // earlier.
  byPath_.insert(byPath_.begin(), {pathPrefix, std::move(answer)});
}

SoapTestService::Answer SoapTestService::Route(const std::string& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string line = RequestLine(request);
  const std::string::size_type start = line.find(' ') + 1;
  // In "POST /svc HTTP/1.1" start is 5 and the next blank is at 9, which gives "/svc".
  std::string target = line.substr(start, line.find(' ', start) - start);
  // Through a proxy, or from a client that sends the whole URL, the target is absolute.
  if (target.rfind("http://", 0) == 0) target = target.substr(target.find('/', 7));
  for (const auto& [prefix, answer] : byPath_)
    if (target.rfind(prefix, 0) == 0) return answer;
  auto found = byOperation_.find(OperationOf(request));
  if (found != byOperation_.end()) return found->second;
  return ScriptedHttpServer::Reply(404, "no answer for this operation");
}

// The body is inserted as it is, so it must already be well-formed, escaped XML. The namespace and
// the content type change together with the SOAP version.
SoapTestService::Answer SoapTestService::Envelope(const std::string& body, bool soap12) {
  return Raw(200, std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"") +
                      (soap12 ? kSoap12EnvelopeNamespace : kSoap11EnvelopeNamespace) +
                      "\"><soap:Body>" + body + "</soap:Body></soap:Envelope>",
             soap12 ? "application/soap+xml; charset=utf-8" : "text/xml; charset=utf-8");
}

SoapTestService::Answer SoapTestService::Response(const std::string& element,
                                                  const std::string& inner, bool soap12) {
  // The default namespace set on the element also covers the unprefixed elements of inner.
  return Envelope("<" + element + " xmlns=\"" + kServiceNamespace + "\">" + inner + "</" +
                      element + ">",
                  soap12);
}

SoapTestService::Answer SoapTestService::Fault(const std::string& code, const std::string& text,
                                               int status) {
  // The soap prefix is declared here, so a code such as "soap:Server" resolves.
  return Raw(status, std::string("<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"") +
                         kSoap11EnvelopeNamespace + "\"><soap:Body><soap:Fault><faultcode>" +
                         code + "</faultcode><faultstring>" + text +
                         "</faultstring></soap:Fault></soap:Body></soap:Envelope>");
}

SoapTestService::Answer SoapTestService::Raw(int status, const std::string& body,
                                             const std::string& contentType) {
  return ScriptedHttpServer::Reply(status, body, "Content-Type: " + contentType + "\r\n");
}

// Picks a reply by the request's method. Only the bytes of the two answers are used: their delay,
// generated body and ending are ignored, and the connection closes once the bytes are sent.
SoapTestService::Answer SoapTestService::ByMethod(Answer forPost, Answer forOther) {
  Answer answer;
  answer.custom = [forPost, forOther](int fd, const std::string& request) {
    const std::string& bytes = request.rfind("POST ", 0) == 0 ? forPost.bytes : forOther.bytes;
    for (std::size_t sent = 0; sent < bytes.size();) {
      // send may take only part of the data, so the loop goes on from where it stopped.
      const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
  };
  return answer;
}

SoapTestService::Answer SoapTestService::Slow(Answer answer, int delayMs) {
  // The wait comes before the first byte. It does nothing for an answer from ByMethod, whose
  // custom handler runs before the delay is looked at.
  answer.delayMs = delayMs;
  return answer;
}

SoapTestService::Answer SoapTestService::Cut(const std::string& body) {
  Answer answer;
  // Promises twice the body: 10 bytes are sent under a Content-Length of 20, and then the
  // connection ends. The body must not be empty, or nothing would be missing.
  answer.bytes = "HTTP/1.0 200 X\r\nContent-Type: text/xml\r\nContent-Length: " +
                 std::to_string(body.size() * 2) + "\r\n\r\n" + body;
  return answer;
}

SoapTestService::Answer SoapTestService::Huge(std::int64_t bytes) {
  const std::string start = std::string("<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"") +
                            kSoap11EnvelopeNamespace + "\"><soap:Body><x xmlns=\"" +
                            kServiceNamespace + "\">";
  Answer answer;
  answer.bytes = "HTTP/1.0 200 X\r\nContent-Type: text/xml\r\nContent-Length: " +
                 std::to_string(bytes) + "\r\n\r\n" + start;
  // The opening markup counts towards the promised length, so the pattern fills only the rest. The
  // elements are never closed, so the document is not well-formed even when read to its end.
  answer.generatedBody = bytes - static_cast<std::int64_t>(start.size());
  return answer;
}

SoapTestService::Answer SoapTestService::BillionLaughs() {
  std::string dtd = "<!DOCTYPE r [<!ENTITY l0 \"lol\">";
  // Each entity refers ten times to the one before it: l1 expands to 30 characters, l2 to 300 and
  // l9 to 3,000,000,000, from a very small document.
  for (int i = 1; i <= 9; ++i) {
    dtd += "<!ENTITY l" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) dtd += "&l" + std::to_string(i - 1) + ";";
    dtd += "\">";
  }
  dtd += "]>";
  return Raw(200, "<?xml version=\"1.0\"?>" + dtd + "<r xmlns=\"" + kServiceNamespace +
                      "\"><name>&l9;</name></r>");
}

SoapTestService::Answer SoapTestService::ExternalEntity(const std::string& path) {
  return Raw(200, "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY secret SYSTEM \"file://" + path +
                      "\">]><r xmlns=\"" + kServiceNamespace + "\"><name>&secret;</name></r>");
}

std::vector<std::string> SoapTestService::RequestsOf(const std::string& operation) const {
  std::vector<std::string> out;
  for (const std::string& request : requests())
    if (OperationOf(request) == operation) out.push_back(request);
  return out;
}

std::string SoapTestService::RequestLine(const std::string& request) {
  return request.substr(0, request.find("\r\n"));
}

std::string SoapTestService::Body(const std::string& request) {
  const std::string::size_type end = request.find("\r\n\r\n");
  // Without a blank line the headers are incomplete, so there is no body yet.
  return end == std::string::npos ? std::string() : request.substr(end + 4);
}

// Finds a header whatever its case and returns its value without leading blanks. hasHeader tells a
// missing header from an empty one, as both return an empty text.
std::string SoapTestService::Header(const std::string& request, const std::string& name,
                                    bool* hasHeader) {
  if (hasHeader) *hasHeader = false;
  const std::string head = Head(request), key = "\r\n" + Lower(name) + ":";
  // Lowering the case keeps every position, so an index found in the lowered copy also fits head,
  // from which the value is taken in its own case.
  const std::string::size_type at = Lower(head).find(key);
  if (at == std::string::npos) return {};
  if (hasHeader) *hasHeader = true;
  std::string::size_type from = at + key.size();
  while (from < head.size() && head[from] == ' ') ++from;
  // The last header has no line break after it in head. find then gives npos and substr runs to
  // the end.
  return head.substr(from, head.find("\r\n", from) - from);
}

// Names the operation from the SOAPAction header, or from the first element in the body when that
// header is missing or empty, as it is with SOAP 1.2.
std::string SoapTestService::OperationOf(const std::string& request) {
  bool hasAction = false;
  std::string action = Header(request, "SOAPAction", &hasAction);
  if (hasAction && !action.empty()) {
    // The value is unquoted and may end in a blank ("doDirectoryDescribe ").
    while (!action.empty() && (action.back() == ' ' || action.back() == '"')) action.pop_back();
    return action.substr(action.rfind('/') + 1);
  }
  const std::string body = Body(request);
  const std::string::size_type bodyTag = body.find(":Body>");
  if (bodyTag == std::string::npos) return {};
  // ":Body>" has 6 characters and the seventh skips the "<" of the next element, so
  // "<soap:Body><Get xmlns=..." gives "Get". This needs a prefixed Body tag without attributes and
  // no space before that element.
  const std::string::size_type start = bodyTag + 7;
  return body.substr(start, body.find_first_of(" >", start) - start);
}
