#include "control/tarvo_xeditor_ctrl.h"

int CTarvoXEditorCtrl::CheckToolbarButton(int, UINT, BOOL, BOOL) { return 0; }

int CTarvoXEditorCtrl::EnableToolbarButton(int, UINT, BOOL, BOOL) { return 0; }

int CTarvoXEditorCtrl::FireDialogProperties(int, Element*) { return 0; }

void CTarvoXEditorCtrl::FirePaste(BOOL&, CString&) {}
