#pragma once
#include "foundation/dialogs/dialog_templates.h"
#include "platform/dialogs/dialog.h"

// The About box (template 276): the component's icon, one line of text and OK.
class CAboutDialog : public CDialog {
 public:
  explicit CAboutDialog(CWnd* parent = nullptr) : CDialog(AboutTemplate(), parent) {}
};
