#pragma once
#include "platform/cstring.h"

class ControlServices;
struct SoapAnswer;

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

// Why a call that read its answer whatever the status (SoapCall::anyStatus) failed, as the spell
// and upload clients tell it: "Failed to communicate with Web Service at URL:" + the URL + "[" +
// the request's error + "]" when it could not be opened; notSent when its Send answered nothing;
// "Service is not available!" (localised) + "[HTTP Status Code: N]" when the answer is no XML;
// the fault's text, else otherAnswer, for an answer outside the service namespace. Empty for an
// answer in the service namespace.
CString CallFailureText(const ControlServices* control, const SoapAnswer& answer, const char* url,
                        const CString& notSent, const char* otherAnswer);
