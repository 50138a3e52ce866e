/*
 * Gets one answer for one envelope: the host is asked first, and only if it declines does an HTTP
 * POST write the answer to a temp file. Both ways load the text into a fresh document and end in
 * TieToServiceNamespace, which sets the outcome. Every return before a load leaves the outcome at
 * kNoAnswer, so opened, sent, status and requestError are what tells such failures apart.
 */
#include "net/soap/soap_exchange.h"

#include <atomic>
#include <string>

#include "foundation/services/control_services.h"
#include "foundation/services/process_values.h"
#include "foundation/url_helpers.h"
#include "net/http/http_request.h"
#include "net/http/request_info.h"
#include "net/http/standard_headers.h"
#include "net/soap/soap_answer.h"
#include "net/soap/soap_envelope.h"
#include "platform/system/file_system.h"
#include "platform/system/known_folders.h"
#include "platform/system/thread_id.h"

namespace {

RequestTransportSettings TransportOf(const ControlServices& control) {
  RequestTransportSettings settings;
  settings.enableProxy = control.IsProxyEnabled();
  settings.enableProxyAuthentication = control.IsProxyAuthenticationEnabled();
  // The two flags above are passed on in either case, the address and credentials only while a
  // proxy is in use.
  if (control.IsProxyInUse()) {
    settings.proxy = control.GetEffectiveProxy();
    settings.proxyPort = control.GetEffectiveProxyPort();
    settings.proxyUser = control.GetProxyUser();
    settings.proxyPassword = control.GetProxyPassword();
  }
  return settings;
}

// Deletes the answer's file however the call ends.
struct FileRemover {
  std::string path;
  ~FileRemover() { DeleteFile(path); }
};

}  // namespace

std::string ServiceTempFolder() {
  return ProcessValues::tempFolder.IsEmpty() ? GetTempFolder() : ProcessValues::tempFolder.str();
}

std::string ServiceAnswerFileName() {
  // Shared by all threads and atomic, so two calls never draw the same number. The first call on
  // thread 1234 gives "1234-1soap.xml", since fetch_add returns the old value 0.
  static std::atomic<unsigned> counter{0};
  return ServiceTempFolder() + "/" + std::to_string(GetCurrentThreadId()) + "-" +
         std::to_string(counter.fetch_add(1) + 1) + "soap.xml";
}

namespace {

XmlDocument NewAnswerDocument() {
  XmlDocument document = XmlDocument::Create();
  document.setPreserveWhiteSpace(true);
  return document;
}

void TieToServiceNamespace(SoapAnswer& answer, bool loaded) {
  if (!loaded) {
    answer.outcome = SoapOutcome::kNotXml;
    return;
  }
  SetSoapNamespaces(answer.document, answer.node, answer.prefix);
  answer.outcome = answer.node ? SoapOutcome::kAnswered : SoapOutcome::kOtherAnswer;
}

}  // namespace

void ReadSoapAnswerText(SoapAnswer& answer, const std::string& text) {
  answer.document = NewAnswerDocument();
  TieToServiceNamespace(answer, answer.document.loadXML(text));
}

void ReadSoapAnswerFile(SoapAnswer& answer, const std::string& path) {
  answer.document = NewAnswerDocument();
  // The layer reads at most 64 MiB of it and refuses the rest.
  TieToServiceNamespace(answer, answer.document.load(path));
}

SoapAnswer CallSoapService(ControlServices* control, const SoapCall& call) {
  SoapAnswer answer;
  if (!call.url) return answer;
  CString hostAnswer;
  // A host that takes the call settles it: even if its text does not load, no POST follows.
  if (control && control->FireSOAPCall(call.url, call.envelope.c_str(), hostAnswer)) {
    answer.status = 200;
    answer.opened = answer.sent = true;
    ReadSoapAnswerText(answer, hostAnswer.str());
    return answer;
  }
  // Tested only after the host had its chance, so that a host can serve schemes that are never
  // sent.
  if (!IsHttpUrl(call.url)) return answer;

  const bool soap12 = UsesSoap12(control);
  HttpRequest request(call.url);
  if (control) {
    RequestTransportSettings transport = TransportOf(*control);
    request.ChooseTransport(&transport);
  }
  AddStandardHeaders(&request, IdentityFor(control, call.url), SoapContentType(soap12));
  if (!soap12 && !call.soapAction.empty()) request.AddHeader("SOAPAction", call.soapAction.c_str());
  AddHeadersFromMap(&request, call.headers);
  request.SetPostData(call.envelope.data(), static_cast<int>(call.envelope.size()));

  // Stands before Open so that each return below deletes the file.
  FileRemover file{ServiceAnswerFileName()};
  answer.opened = request.Open();
  if (answer.opened) {
    // Points into file.path, which must not change until Send is done.
    char* target = file.path.data();
    answer.sent = request.Send(nullptr, &target, call.timeoutMs) != 0;
  }
  answer.requestError = request.GetError();
  request.Close();
  answer.status = request.GetStatus();
  FileStatus status;
  // A 500 with a body is read only with anyStatus; otherwise it returns here with status 500 and
  // kNoAnswer. A 200 with an empty file also stays kNoAnswer, not kNotXml.
  if ((!call.anyStatus && answer.status != 200) || !GetFileStatus(file.path, status) ||
      status.size == 0)
    return answer;
  ReadSoapAnswerFile(answer, file.path);
  return answer;
}
