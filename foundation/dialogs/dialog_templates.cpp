/*
 * Describes the dialogs' frames and controls as data built in code. Each function fills its
 * template on the first call and returns the same constant object from then on, so the reference
 * stays valid while the program runs. Positions and sizes are in dialog units, which scale with
 * the font the template names.
 */
#include "foundation/dialogs/dialog_templates.h"

#include "platform/controls/control_styles.h"
#include "platform/user/messages.h"
#include "platform/user/window_styles.h"

namespace {

constexpr DWORD kModalFrame = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

}  // namespace

// Button1 and Button2 lack WS_VISIBLE, so they stay hidden until code shows them. The three
// buttons start 64 units apart (6, 70, 134), which at a width of 57 leaves 7 between them.
const DialogTemplate& MessageBoxTemplate() {
  // The text scrolls when it is longer than the box may grow (WS_VSCROLL on the static).
  static const DialogTemplate t{
      IDD_MESSAGE_BOX, kModalFrame, 0, 200, 74, "messagebox", "MS Sans Serif", 8,
      {
          {IDC_MESSAGE_TEXT, WC_STATIC, "Message display area", WS_VISIBLE | SS_CENTER | WS_VSCROLL,
           4, 7, 193, 42},
          {IDOK, WC_BUTTON, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 70, 54, 57, 14},
          {IDC_MESSAGE_BUTTON1, WC_BUTTON, "Button1", WS_TABSTOP | BS_PUSHBUTTON, 6, 54, 57, 14},
          {IDC_MESSAGE_BUTTON2, WC_BUTTON, "Button2", WS_TABSTOP | BS_PUSHBUTTON, 134, 54, 57, 14},
      }};
  return t;
}

const DialogTemplate& TooltipTemplate() {
  // A tip never takes the activation from the window it explains.
  static const DialogTemplate t{IDD_TOOLTIP, WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, 155, 52,
                                "", "MS Sans Serif", 8, {}};
  return t;
}

// Cancel carries IDCANCEL, the same result BusyTickResult gives when there is no job.
const DialogTemplate& BusyTemplate() {
  static const DialogTemplate t{
      IDD_BUSY, kModalFrame, 0, 194, 71, "Stop Downloading", "MS Sans Serif", 8,
      {
          {IDCANCEL, WC_BUTTON, "Cancel", kButton, 69, 50, 50, 14},
          {IDC_BUSY_TRACK, WC_STATIC, "", WS_VISIBLE | SS_BITMAP, 15, 21, 161, 18, IDB_BUSY_TRACK},
          {IDC_BUSY_BLOCK, WC_STATIC, "", WS_VISIBLE | SS_BITMAP, 16, 21, 16, 17, IDB_BUSY_BLOCK},
      }};
  return t;
}

// With no caption, system menu or button, the box shows nothing to close it with.
const DialogTemplate& UploadProgressTemplate() {
  static const DialogTemplate t{
      IDD_UPLOAD_PROGRESS, WS_POPUP | WS_VISIBLE | DS_MODALFRAME, 0, 186, 73, "", "MS Sans Serif", 8,
      {
          {IDC_UPLOAD_TITLE, WC_STATIC, "Uploading File....", WS_VISIBLE | SS_LEFT, 6, 5, 134, 11},
          {IDC_UPLOAD_BAR, PROGRESS_CLASS, "", WS_VISIBLE | WS_BORDER | PBS_SMOOTH, 3, 55, 179, 13},
          {IDC_UPLOAD_STATUS, WC_STATIC, "", WS_VISIBLE | SS_LEFT, 24, 20, 157, 25},
      }};
  return t;
}

// Both statics share 0xFFFF, the customary ID for controls that code does not look up, so the ID
// cannot tell them apart. SS_NOPREFIX makes an ampersand in the text appear as itself.
const DialogTemplate& AboutTemplate() {
  static const DialogTemplate t{
      IDD_ABOUT, kModalFrame, 0, 293, 60, "About", "MS Sans Serif", 8,
      {
          {IDOK, WC_BUTTON, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 236, 39, 50, 14},
          {0xFFFF, WC_STATIC, "", WS_VISIBLE | SS_ICON, 10, 10, 21, 20, IDI_COMPONENT},
          {0xFFFF, WC_STATIC, "Quillnote XHTML Editor, made by the Quillnote developers",
           WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 55, 16, 220, 8},
      }};
  return t;
}
