#pragma once
#include <functional>
#include <string>

#include "platform/windows_types.h"

class CDialog;

// The process-wide modal hook: while one is set, every message box and modal dialog asks it
// instead of waiting for a person.
//
// A message box is not shown: the hook's answer is the box's result. A dialog is made and shown
// as usual (its initialisation and WM_SHOWWINDOW run, so focus and layout can be checked), then
// the hook runs with the live dialog in request.dialog and may work inside it (send it keys,
// messages, timer ticks, call EndDialog). When the hook ended the dialog, that end stands.
// Otherwise its answer is a control id that is pressed (WM_COMMAND with BN_CLICKED, as a click
// would), and a dialog still open after that ends with -1; kModalRunLoop instead lets the
// dialog's own modal loop run until it ends.

constexpr int kModalRunLoop = -0x7FFF0000;

// What a modal hook is asked.
struct ModalRequest {
  std::string kind;  // "message box" or "dialog"
  std::string text;
  std::string caption;
  UINT flags = 0;
  HWND owner = nullptr;
  UINT templateId = 0;       // a dialog's template
  CDialog* dialog = nullptr;  // the running dialog
  // A colour dialog's colour (0x00BBGGRR): the initial one, and the chosen one the hook writes
  // back with an answer of IDOK.
  COLORREF* colour = nullptr;
};

using ModalHook = std::function<int(const ModalRequest&)>;
// A null hook lets boxes and dialogs wait for a person again.
void SetModalHook(ModalHook hook);
// True (and the hook's answer in *result) when a hook answered.
bool AskModalHook(const ModalRequest& request, int* result);
