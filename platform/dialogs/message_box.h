#pragma once
#include <functional>
#include <string>

#include "platform/windows_types.h"

// The system message box, and the process-wide modal hook through which a test answers any box
// or modal dialog without showing it.

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows a modal box and returns the id of the button that closed it. owner may be null. 0 when
// the box cannot be shown (no application object, or called outside its thread).
int MessageBox(HWND owner, const char* text, const char* caption, UINT flags);

// What a modal hook is asked.
struct ModalRequest {
  std::string kind;  // "message box", or the dialog's own name
  std::string text;
  std::string caption;
  UINT flags = 0;
  HWND owner = nullptr;
};

// While a hook is set, every modal box and dialog asks it instead of showing itself, and the
// hook's answer is the result. A null hook shows them for real again.
using ModalHook = std::function<int(const ModalRequest&)>;
void SetModalHook(ModalHook hook);
// True (and the hook's answer in *result) when a hook answered.
bool AskModalHook(const ModalRequest& request, int* result);
