#pragma once
#include "foundation/dialogs/dialog_templates.h"
#include "platform/cstring.h"
#include "platform/dialogs/dialog.h"

// The component's own message box (template 281), so that every caption and button text can
// come from the localisation table. Callers that need the extra buttons 202 and 203, another
// default button or a disabled OK set the fields, run DoModal and read `result`.
//
// The message may hold the "<br />" line breaks of other parts' texts; a long message makes the
// box taller, up to half the screen, and scrolls beyond that, so no text is ever cut.
class CMessageBoxDlg : public CDialog {
 public:
  explicit CMessageBoxDlg(CWnd* owner = nullptr);

  int result = 0;          // 1 after button 202, 2 after OK, 3 after button 203; 0 when cancelled
  int defaultButton = 2;   // 1 = button 202, 2 = OK, 3 = button 203
  CString title;           // the caption
  CString text;            // shown in item 207
  CString okCaption;       // button 1
  CString button1Caption;  // button 202, shown only when not empty
  CString button2Caption;  // button 203, the same
  BOOL okEnabled = TRUE;

 protected:
  BOOL OnInitDialog() override;
  void OnShowWindow(BOOL show, UINT status) override;
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;

 private:
  void FitText();
};

// Runs a message box with the owner as parent and the given texts (a null one stays empty) and
// returns when it closes.
void ShowMessageBox(const char* title, const char* text, const char* okCaption, CWnd* owner);
