#pragma once
#include "foundation/str_buf.h"

class Element;

// The pieces of markup every element writer writes the same way.
namespace element_markup {

void AppendTabs(StrBuf& out, int count);
void AppendLineEnd(StrBuf& out);  // CR LF
// ` name="value"`, the name escaped as text and the value as an attribute value.
void AppendAttribute(StrBuf& out, const char* name, const char* value);
// "<", the tag name and every attribute in the map's order (without "id" when skipId); the
// caller closes the tag.
void AppendStartTagOpening(StrBuf& out, const Element& e, bool skipId = false);

}  // namespace element_markup
