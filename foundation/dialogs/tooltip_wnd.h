#pragma once
#include "foundation/dialogs/dialog_templates.h"
#include "platform/cstring.h"
#include "platform/controls/scintilla.h"
#include "platform/dialogs/dialog.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/font.h"

// The tool tip of the editing view (template 250): a pale yellow box with a grey frame under the
// mouse cursor, showing one line of text. It is made once by its user and hidden between uses;
// it never keeps the focus. When its owner is hidden because the markup source view shows in its
// place, each Show gives the keyboard focus back to the source view.
class CTooltipWnd : public CDialog {
 public:
  CTooltipWnd();

  CWnd* owner = nullptr;      // the window whose tips it shows
  HWND sourceView = nullptr;  // the source view's window, found through the control once
  CString text;
  CBrush frameBrush;       // grey 161
  int verticalOffset = 20; // below the cursor
  bool fontCreated = false;
  CFont font;              // Arial, 12 pixels, weight 100

  // With flag set: shows text under the cursor, sized to it (an empty text changes nothing);
  // with flag clear: hides the tip. Makes the window first when it has none (owned by owner).
  void Show(int flag, const char* text);

 protected:
  BOOL OnInitDialog() override;
  void OnPaint() override;
  void OnSetFocus(CWnd* oldWindow) override;

 private:
  void PrepareResources();
  void ReturnFocusToSourceView();
};
