#pragma once
// Running modal dialogs in tests: the modal hook answers in place of a person.
#include <functional>

#include "platform/dialogs/dialog.h"

// Runs dialog.DoModal with a hook that first runs `inside` in the shown dialog, then answers
// `answer` (a control id to press, or kModalRunLoop).
INT_PTR RunModalWith(CDialog& dialog, std::function<void(CDialog&)> inside, int answer);

// Sends a key press to a window's widget (what Enter or Escape on the focused control does).
void PressKeyOn(HWND target, int qtKey);
