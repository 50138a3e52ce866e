/*
 * Reports a failed upload in a message box, with the title, reason and button text looked up by
 * key in the control's localization table.
 */
#include "editing/window/xhtml.h"
#include "foundation/dialogs/message_box_dlg.h"
#include "foundation/localization.h"
#include "foundation/services/control_services.h"

void CXHTML::ShowUploadFailed(const char* key) {
  // Null without a control; the English texts then serve.
  const Localization* table = control ? control->GetLocalization() : nullptr;
  auto text = [table](const char* k, const char* english) {
    return table ? table->GetString(k, english) : CString(english);
  };
  ShowMessageBox(text("message-box/title-operation-failed", "Failed to upload file!"),
                 text(key, "upload failed."), text("message-box/button-ok", "OK"), nullptr);
}

