/*
 * Builds and shows the failure messages of the web-service clients. ServiceText looks up each
 * localised text, and the other functions add the URL, status or error to it. CallFailureText
 * turns a finished call into its message, which a caller can pass to ShowServiceFailure.
 */
#include "net/soap/service_messages.h"

#include <string>

#include "foundation/dialogs/message_box_dlg.h"
#include "foundation/localization.h"
#include "foundation/services/control_services.h"
#include "net/soap/soap_answer.h"
#include "net/soap/soap_exchange.h"

CString ServiceText(const ControlServices* control, const char* key, const char* defaultText) {
  // Without a control or without a table the English default is returned, so messages work before
  // localisation is there.
  const Localization* table = control ? control->GetLocalization() : nullptr;
  return table ? table->GetString(key, defaultText) : CString(defaultText);
}

CString ServiceUnreachableText(const ControlServices* control, const char* url) {
  return ServiceText(control, "message-box/service-unreachable", "Service is not available!") +
         ": [" + (url ? url : "") + "]";
}

void ShowServiceFailure(const ControlServices* control, const char* titleDefault,
                        const CString& text) {
  ShowMessageBox(ServiceText(control, "message-box/title-operation-failed", titleDefault), text,
                 ServiceText(control, "message-box/button-ok", "OK"), nullptr);
}

CString CallFailureText(const ControlServices* control, const SoapAnswer& answer, const char* url,
                        const CString& notSent, const char* otherAnswer) {
  switch (answer.outcome) {
    case SoapOutcome::kAnswered:
      return CString();
    case SoapOutcome::kOtherAnswer: {
      CString code, text;
      GetSoapFault(answer.document, code, text);
      return text.IsEmpty() ? CString(otherAnswer) : text;
    }
    case SoapOutcome::kNoAnswer:
      // Tested before sent, so that a request that could not be opened reports its own error and
      // not notSent.
      if (!answer.opened)
        return CString("Failed to communicate with Web Service at URL:") + (url ? url : "") + "[" +
               answer.requestError + "]";
      if (!answer.sent) return notSent;
      // Sent but unanswered: shares the status text below with answers that are not XML, for
      // example "[HTTP Status Code: 500]" at its end.
      break;
    case SoapOutcome::kNotXml:
      break;
  }
  return ServiceText(control, "message-box/service-unreachable", "Service is not available!") +
         "[HTTP Status Code: " + CString(std::to_string(answer.status)) + "]";
}
