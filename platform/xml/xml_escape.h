#pragma once
#include <string>
#include <string_view>

// The XML layer's escaping, shared by every writer of markup.

// Whether a byte of UTF-8 text is a C0 control that XML cannot hold, not even as a reference:
// every one but tab, LF and CR. Writers put U+FFFD, the replacement character, in its place.
constexpr bool IsControlXmlCannotHold(char c) {
  return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
}
inline constexpr std::string_view kXmlReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

// Appends the text as it stands but for the controls XML cannot hold.
void AppendXmlCharacters(std::string& out, std::string_view text);

// An attribute value as it stands between double quotes: & < > " escaped, and tab, LF and CR
// written as references so that a parser reads them back as they were. The other C0 control
// characters, which XML cannot hold, are each written as U+FFFD, the replacement character.
std::string EscapeXmlAttributeValue(std::string_view value);

// The code point of an XHTML 1.0 character entity ("nbsp" 160, "apos" 39, "diams" 9830), the
// name compared exactly; 0 for any other name. The 253 names are libxml2's table.
char32_t LookupCharacterEntity(std::string_view name);

// A comment's text as it may stand between "<!--" and "-->": every "--", which would end the
// comment early, is written "- -"; the controls XML cannot hold as U+FFFD.
std::string EscapeXmlCommentText(std::string_view text);

// A CDATA section's content: every "]]>", which would end the section early, is split over two
// sections ("]]" ends one, ">" starts the next); the controls XML cannot hold become U+FFFD.
std::string EscapeCdataText(std::string_view text);

// Well-formed markup with every character outside ASCII written as a decimal character reference
// where a reference means that character: in text and in attribute values, not in names,
// comments, CDATA sections or processing instructions, which keep their UTF-8.
std::string EscapeNonAsciiAsReferences(std::string_view markup);
