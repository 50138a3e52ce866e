/*
 * Wraps an operation element, sends it through CallSoapService and reduces the outcome to true or
 * false, with a message box for failures on request.
 */
#include "net/soap/web_service_call.h"

#include "net/soap/service_messages.h"
#include "net/soap/soap_answer.h"
#include "net/soap/soap_envelope.h"

bool CallWebService(ControlServices* control, const char* url, std::string_view operation,
                    SoapAnswer& answer, bool showErrors) {
  SoapCall call;
  call.url = url;
  call.envelope = WrapInSoapEnvelope(operation, UsesSoap12(control));
  // Replaces the caller's answer whole, so after a failure its status and error text belong to
  // this call.
  answer = CallSoapService(control, call);
  if (answer.outcome == SoapOutcome::kAnswered) return true;
  if (!showErrors) return false;
  constexpr const char* kTitle = "Failed to upload file!";
  if (answer.outcome == SoapOutcome::kOtherAnswer) {
    CString code, text;
    GetSoapFault(answer.document, code, text);
    if (!text.IsEmpty()) ShowServiceFailure(control, kTitle, text);
  } else {
    ShowServiceFailure(control, kTitle, ServiceUnreachableText(control, url));
  }
  return false;
}
