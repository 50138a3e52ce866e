#pragma once
#include "platform/cstring.h"
#include "platform/windows_types.h"

// The text side of the input clean-up (DOCUMENT::CleanUpMarkup).

// 1 when text holds, at or after start, a start tag of the name: "<", spaces or tabs, the name
// (case-sensitive) and then a space, tab, "/" or ">". 0 when start is not inside the text.
BOOL ContainsTag(const char* text, const char* name, int start);

// A UTF-8 byte-order mark at the start of the text goes: it tells how the text was stored and
// is no content (a parser drops it before a whole page, not inside the body a fragment is put in).
void DropByteOrderMark(CString& text);

// The clean-up's work on the text before it is parsed, in place: a byte-order mark goes; every
// named XHTML entity becomes its decimal reference; the first DOCTYPE goes; body tags (with or
// without attributes, any case, any blanks) are written "body", and the text is wrapped in a
// body when it has none; html start and end tags are written "html", and the text is wrapped in
// "<html " + namespaces + ">" when it has none. Comments and CDATA sections are never changed.
// Answers whether a body tag was found.
bool PrepareMarkupText(CString& text, const CString& namespaces);
