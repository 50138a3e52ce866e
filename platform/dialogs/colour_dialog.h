#pragma once
#include "platform/windows_types.h"

// The system colour dialog. The modal hook (modal_hook.h) answers it in tests: kind "colour
// dialog", the colour in request.colour, IDOK with the chosen colour written there.

constexpr DWORD CC_RGBINIT = 0x1;   // rgbResult is the initial colour
constexpr DWORD CC_FULLOPEN = 0x2;  // the custom-colour part shown

struct CHOOSECOLOR {
  HWND hwndOwner = nullptr;
  COLORREF rgbResult = 0;  // 0x00BBGGRR
  DWORD Flags = 0;
};

// Shows the dialog: TRUE with the chosen colour in rgbResult, FALSE when it was cancelled or
// cannot be shown (no application object, or called outside its thread).
BOOL ChooseColor(CHOOSECOLOR& choice);
