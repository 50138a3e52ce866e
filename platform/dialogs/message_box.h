#pragma once
#include "platform/dialogs/modal_hook.h"
#include "platform/user/messages.h"
#include "platform/windows_types.h"

// The system message box. The modal hook (modal_hook.h) answers it in tests.

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;

// Shows a modal box and returns the id of the button that closed it. owner may be null. 0 when
// the box cannot be shown (no application object, or called outside its thread).
int MessageBox(HWND owner, const char* text, const char* caption, UINT flags);

