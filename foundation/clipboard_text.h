#pragma once
#include "platform/windows_types.h"

// Puts a UTF-8 text on the clipboard for the window: as plain text (CF_TEXT) and, when
// extraFormat is not 0, also under that registered format, each a block of the text's length
// + 10 bytes holding the NUL-terminated text. Nothing happens for a null text or when the
// clipboard cannot be opened.
void CopyTextToClipboard(HWND window, const char* text, UINT extraFormat = 0);
