#pragma once
#include "foundation/dialogs/dialog_templates.h"
#include "platform/cstring.h"
#include "platform/dialogs/dialog.h"

class Localization;
class ProgressJob;

// The busy dialog (template 340) that runs while a request is pending: a block runs across a
// track and back, and from its eleventh tick (timer 10, every 200 ms) the dialog ends with IDOK
// once the job is done, or at once with IDCANCEL when it has no job. Cancel ends it with IDCANCEL.
// Every wait thus lasts at least about 2.2 s.
class CProgressDlg : public CDialog {
 public:
  static constexpr UINT_PTR kTimerId = 10;
  static constexpr UINT kTimerPeriod = 200;

  explicit CProgressDlg(CWnd* parent = nullptr);

  CString cancelCaption = "Cancel";
  CString title = "Searching...";
  int animationStep = 0;  // 0 to 17
  int tickCount = 0;
  ProgressJob* job = nullptr;  // may be null

  // Title "progress-dialog/title", cancel caption "progress-dialog/button-cancel"; with no table
  // the English texts.
  void Localize(const Localization* table);

 protected:
  BOOL OnInitDialog() override;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;

 private:
  void MoveBlock();
};
