#pragma once
#include "platform/cstring.h"

// Checks of markup text from outside, over the XML parser: the repair of stray "&" and the
// validation of source text as the content of one element.

// Escapes the "&" characters that start no reference (those the parser reports as entity
// reference errors): in text and attribute values, "&" followed by a name without ";" or by no
// name at all gets "amp;" after it; an "&" that starts "name;", "#n;" or "#xh;" stays, and so
// does every "&" of a comment, a CDATA section or a processing instruction. One pass, whatever
// the number of them. A document type declaration is removed first. 1 when the text then parses
// as the content of one element (a fragment of several paragraphs is content too; a text that
// starts with an XML declaration as a document), 0 when another error remains (the repairs
// stay made).
int EscapeStrayAmpersands(CString& text);

// The result of checking source text as the content of one element: on failure, the parser's
// reason, the line's text, the 1-based line and the character column on it, told in the user's
// own text (the temporary root around it taken out).
struct SourceCheck {
  bool wellFormed = false;
  CString reason;
  CString source;
  long line = 0;
  long position = 0;
  // "XML error - \nError Reason: ...\nSource: ...\nError Line:n\nError Position:n"
  CString Report() const;
};
SourceCheck CheckSourceText(const CString& text);
