#pragma once
#include "platform/cstring.h"

class ControlServices;

// The message boxes of the web-service clients, with the texts of the control's localisation
// table (the English defaults without one).

// The localised text of the key, or the default.
CString ServiceText(const ControlServices* control, const char* key, const char* defaultText);
// "Service is not available!" (localised), ": [", the URL and "]".
CString ServiceUnreachableText(const ControlServices* control, const char* url);
// A box titled "message-box/title-operation-failed" (with the caller's English default) holding
// the text, with the button "message-box/button-ok".
void ShowServiceFailure(const ControlServices* control, const char* titleDefault,
                        const CString& text);
