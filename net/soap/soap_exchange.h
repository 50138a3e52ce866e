#pragma once
#include <string>

#include "net/http/request_identity.h"
#include "platform/cstring.h"
#include "platform/xml/xml_document.h"
#include "platform/xml/xml_node.h"

class CMapStringToString;
class ControlServices;
struct RequestInfo;

// The exchange every web-service call makes: the host answers it when it will (SOAPCall, for
// "x-" URLs), else the envelope is POSTed and the answer read as XML with the layer's safe
// settings (no DTD, no network, no external entity, at most 64 MiB), then tied to the service
// namespace.

// The idle limit of a service call.
constexpr int kWebServiceTimeoutMs = 15000;

// What became of a call.
enum class SoapOutcome {
  kNoAnswer,     // no connection, a status other than 200, an answer cut short or too slow
  kNotXml,       // an answer that does not load
  kOtherAnswer,  // XML with no element in the service namespace: a fault, or a stranger's answer
  kAnswered,     // an answer in the service namespace: node and prefix are set
};

struct SoapAnswer {
  SoapOutcome outcome = SoapOutcome::kNoAnswer;
  XmlDocument document;
  XmlNode node;     // the first element in the service namespace
  CString prefix;   // the service prefix and ":", bound in the document for XPath
  int status = 0;   // the HTTP status (or the client's own codes); 200 for a host's answer
  // How far the exchange came, for the clients whose messages tell why there was no answer: the
  // request was opened, its Send answered a body; with the request's last error text.
  bool opened = false;
  bool sent = false;
  CString requestError;
};

struct SoapCall {
  const char* url = nullptr;
  std::string envelope;
  // The SOAPAction header's value, sent under SOAP 1.1 only; empty sends none.
  std::string soapAction;
  const CMapStringToString* headers = nullptr;  // further headers, sent as they are
  int timeoutMs = kWebServiceTimeoutMs;
  // Read an answer whatever its status: services that send their faults with 500 (the spell
  // checker and the upload service) are read like any answer.
  bool anyStatus = false;
};

// Offers the envelope to the host, else POSTs it to an "http:" or "https:" URL through the
// control's transport and proxy, with its identity (see IdentityFor), the content type of the
// SOAP version and, under SOAP 1.1, the SOAPAction; the answer arrives in a file of the temp
// folder, which is gone again when this returns. A URL of another scheme is never sent. Only a
// 200 answer is read unless the call reads any status.
SoapAnswer CallSoapService(ControlServices* control, const SoapCall& call);

// Loading an answer: from the host's text or from a downloaded file. outcome becomes kNotXml, or
// what SetSoapNamespaces finds.
void ReadSoapAnswerText(SoapAnswer& answer, const std::string& text);
void ReadSoapAnswerFile(SoapAnswer& answer, const std::string& path);

// Where the clients keep the answers they read: the component's temp folder, the system's while
// it has none.
std::string ServiceTempFolder();
// A file name there that no other call of this process uses.
std::string ServiceAnswerFileName();
