#pragma once
#include "platform/cstring.h"
#include "platform/windows_types.h"

// The arithmetic of the message box, apart from any window.

// What the box shows for a message: the line breaks other parts write as "<br />", "<br/>" or
// "<br>" (any case) become line feeds.
CString MessageDisplayText(const char* text);

// With button 202 shown and 203 not, the two visible buttons stand centred as a pair, 10 pixels
// apart: 202 at (clientWidth - 2 * buttonWidth - 10) / 2 and OK at that + buttonWidth + 10.
struct PairedButtons {
  int button1X;
  int okX;
};
PairedButtons PairButtons(int clientWidth, int buttonWidth);

// The height the text area grows to for a text of textHeight pixels: never below the template's
// height, never above limit (the rest scrolls).
int MessageTextHeight(int textHeight, int templateHeight, int limit);

// The result field of a button: 1 for 202, 2 for OK, 3 for 203; 0 for any other id.
int MessageBoxResultOf(int id);
// The control id of a default-button field: 202 for 1, OK for 2, 203 for 3; 0 for any other.
int MessageBoxDefaultButtonId(int defaultButton);
