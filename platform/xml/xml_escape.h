#pragma once
#include <string>
#include <string_view>

// The XML layer's escaping, shared by every writer of markup.

// An attribute value as it stands between double quotes: & < > " escaped, and tab, LF and CR
// written as references so that a parser reads them back as they were.
std::string EscapeXmlAttributeValue(std::string_view value);

// The code point of an XHTML 1.0 character entity ("nbsp" 160, "apos" 39, "diams" 9830), the
// name compared exactly; 0 for any other name. The 253 names are libxml2's table.
char32_t LookupCharacterEntity(std::string_view name);
