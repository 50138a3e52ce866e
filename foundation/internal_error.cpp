#include "foundation/internal_error.h"

#include "control/tarvo_xeditor_ctrl.h"
#include "platform/dialogs/message_box.h"

void ReportInternalError(const char*) {
  if (!CTarvoXEditorCtrl::debug) return;
  try {
    MessageBox(nullptr, "Exception occured!", "Internal Error", MB_OK | MB_ICONERROR);
  } catch (...) {
    // the reporter itself must not fail the handler that called it
  }
}
