#include "control/tarvo_xeditor_ctrl.h"

bool CTarvoXEditorCtrl::debug = false;
int CTarvoXEditorCtrl::baseFontHeight = 16;
int CTarvoXEditorCtrl::screenPixelsPerInch = 0;
CString CTarvoXEditorCtrl::tempFolder;

void CTarvoXEditorCtrl::ResetProcessValues() {
  debug = false;
  baseFontHeight = 16;
  screenPixelsPerInch = 0;
  tempFolder.Empty();
}
