#pragma once
#include "platform/cstring.h"

// The image dialog's width and height rows kept in the picture's proportions: after the width
// (widthChanged) or the height was typed, the other row follows from the natural size, rounded
// to the nearest pixel. Nothing changes while the proportions switch is off, when either value
// is a percentage or the natural size is unknown. True when the other row was rewritten (an
// empty text for a size of 0).
bool KeepImageProportions(bool widthChanged, CString& width, CString& height, bool keepOn,
                          long naturalWidth, long naturalHeight);
