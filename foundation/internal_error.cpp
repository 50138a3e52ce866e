#include "foundation/internal_error.h"

#include "foundation/services/process_values.h"
#include "platform/dialogs/message_box.h"

void ReportInternalError(const char*) {
  if (!ProcessValues::debug) return;
  try {
    MessageBox(nullptr, "Exception occured!", "Internal Error", MB_OK | MB_ICONERROR);
  } catch (...) {
    // the reporter itself must not fail the handler that called it
  }
}
