#pragma once
#include "platform/cstring.h"
#include "platform/windows_types.h"

// The text side of the input clean-up (DOCUMENT::CleanUpMarkup).

// 1 when text holds, at or after start, a start tag of the name: "<", spaces or tabs, the name
// (case-sensitive) and then a space, tab, "/" or ">". 0 when start is not inside the text.
BOOL ContainsTag(const char* text, const char* name, int start);

// The clean-up's work on the text before it is parsed, in place: every named XHTML entity
// becomes its decimal reference; the first DOCTYPE goes; body tags (with or without attributes,
// any case) are written "body", and the text is wrapped in a body when it has none; html tags
// are written "html", and the text is wrapped in "<html " + namespaces + ">" when it has none.
// Answers whether a body tag was found.
bool PrepareMarkupText(CString& text, const CString& namespaces);
