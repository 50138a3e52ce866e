#include "net/soap/service_messages.h"

#include "foundation/dialogs/message_box_dlg.h"
#include "foundation/localization.h"
#include "foundation/services/control_services.h"

CString ServiceText(const ControlServices* control, const char* key, const char* defaultText) {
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
