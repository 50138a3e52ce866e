#pragma once
#include "platform/cstring.h"
#include "platform/user/messages.h"

// Input methods (composed and converted text: CJK, dead keys through an IM module). A window
// that takes them gets WM_IME_COMPOSITION with GCS_RESULTSTR in lParam each time the input
// method commits text, and reads that text while it handles the message. The default procedure
// types a commit as one WM_CHAR a code point, so a window that does not handle it still gets
// the characters.

constexpr UINT WM_IME_COMPOSITION = 0x010F;
constexpr LPARAM GCS_RESULTSTR = 0x0800;

// Lets the input method send its text to the window (off for every window at first).
BOOL EnableInputMethod(HWND window, BOOL enable);
// The text (UTF-8) the WM_IME_COMPOSITION being handled commits; empty otherwise.
CString GetInputMethodResult();
