#pragma once
#include "foundation/dialogs/dialog_templates.h"
#include "platform/controls/progress_ctrl.h"
#include "platform/dialogs/dialog.h"

class Localization;

// The upload progress dialog (template 258), made modeless by its user, who advances the bar
// (0 to 100) and destroys it. In processing mode the title and the bar are hidden and the status
// line says "text/processing"; in uploading mode the bar runs 0 to 100 and, with a table, the
// title says "text/uploading". It opens centred on its parent, on the screen when it has none.
class CUploadProgressDlg : public CDialog {
 public:
  explicit CUploadProgressDlg(CWnd* parent = nullptr);

  int processing = 0;  // 0 uploading, 1 processing
  CProgressCtrl progress;  // item 240
  const Localization* localization = nullptr;  // the English texts without one

  // Applies the processing flag to the open dialog, as its initialisation does, without moving it.
  void UpdateMode();
  void SetStatusText(const char* text);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
};
