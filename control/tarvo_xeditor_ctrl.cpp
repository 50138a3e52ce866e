/*
 * Answers toolbar, dialog and paste calls without acting, and passes eligible SOAP calls to the
 * host's handler.
 */
#include "control/tarvo_xeditor_ctrl.h"

int CTarvoXEditorCtrl::CheckToolbarButton(int, UINT, BOOL, BOOL) { return 0; }

int CTarvoXEditorCtrl::EnableToolbarButton(int, UINT, BOOL, BOOL) { return 0; }

int CTarvoXEditorCtrl::FireDialogProperties(int, Element*) { return 0; }

void CTarvoXEditorCtrl::FirePaste(BOOL&, CString&) {}

int CTarvoXEditorCtrl::FireSOAPCall(const char* url, const char* request, CString& response) {
  response.Empty();
  // "x-save" qualifies, "http:" does not.
  if (hostedInPage || !url || !onSOAPCall || (url[0] != 'x' && url[0] != 'X') || url[1] != '-')
    return 0;
  onSOAPCall(url, request ? request : "", response);
  // A handler that leaves the response empty counts as not having answered.
  return response.IsEmpty() ? 0 : 1;
}
