#pragma once
#include <string>
#include <string_view>

#include "platform/collections.h"
#include "platform/cstring.h"

// Small text jobs shared by the element tree, the CSS reader, the markup clean-up and the
// dialogs. Text is UTF-8; "blank" means space, tab, CR or LF. Null inputs give the neutral result.
// The ASCII case rules live with the platform's text encoding (AsciiEqualsNoCase...).

// Blanks, trimming and hexadecimal digits: the one home of these small helpers.

// Space, tab, CR or LF: the white space of XML, of CSS and of the token lists.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// A blank, vertical tab or form feed: the white space of C, which the control's element lists
// drop.
constexpr bool IsAsciiSpace(char c) { return IsBlank(c) || c == '\v' || c == '\f'; }
// The text without leading and trailing blanks.
std::string_view TrimBlanks(std::string_view text);
// The value 0-15 of a hexadecimal digit of either case, or -1.
int HexDigitValue(char c);

// Escaping and entities.

// "&", "<", ">" and the double quote become entities (the apostrophe stays), the controls XML
// cannot hold U+FFFD. With spaceOption, every space after the first of a run becomes "&#160;".
void XmlEscapeText(CString& text, int spaceOption);
// flag 1: every double quote becomes "&#34;"; flag 0: every apostrophe becomes "&#39;".
void EscapeQuotes(CString& text, int flag);
// With the flag: deletes named references ("&nbsp;") whose ";" lies at most 14 bytes after the
// "&", except those beginning with a predefined XML entity name (lt, gt, amp, quot, apos).
void RemoveUnknownEntities(CString& text, int flag);
// Decodes "\" escapes: two hex digits give a byte, \r \n \t give CR LF tab, any other character
// stands for itself. The result is made valid UTF-8 (see MakeValidUtf8).
void UnescapeBackslashes(CString& text);
// In place: drops a leading quote or apostrophe, then a trailing one (they need not match).
void Unquote(char* text);

// Keeps every valid UTF-8 sequence; each byte that does not start one is taken as Windows-1252
// (the five bytes it leaves undefined as Latin-1), so decoded bytes always give valid UTF-8.
std::string MakeValidUtf8(std::string_view bytes);

// Markup text.

// mode 1: removes the first tag ("<" through the next ">"); mode 2: the last tag; mode 0: both.
void StripOuterTag(CString& text, int mode);
// Removes the first start tag of that name ("<", blanks, the name, through the next ">").
void RemoveOpeningTag(CString& text, const char* name);
// In place: removes every block from the start marker through the next end marker, except
// blocks whose text after the start marker begins with the exempt prefix. length -1 = strlen.
// Returns the new length (0 for a null text or marker).
int RemoveMarkedBlocks(char* text, const char* startMarker, const char* endMarker,
                       const char* exemptPrefix, int length = -1);
// out = the text between the start marker and the next end marker outside quotes. Returns the
// index of the start marker, or -1.
int ExtractBetween(const CString& text, CString& out, const char* startMarker,
                   const char* endMarker);
// The attributes every element keeps (id, title, xml:lang, dir and the on... events), any case.
bool IsCoreAttribute(const char* name);
// Empties dest and copies source into it, lower-casing the keys (ASCII) with the flag.
void CopyAttributeMap(CMapStringToString& dest, const CMapStringToString& source, int lowerCase);

// Line breaks, blanks and case.

// side <= 0 removes leading CR, LF and tab; side >= 0 trailing ones.
void TrimLineBreaks(CString& text, int side);
void RemoveLineBreaks(CString& text);
// Leading and trailing CR and LF go; every run of spaces, CR and LF becomes one space.
void CollapseWhitespaceRuns(CString& text);
// In place: side 1 removes leading spaces, any other side trailing ones.
void TrimSpaces(char* text, int side);
bool HasUpperCase(const char* text);
// With the flag the characters (code points) are put in reverse order.
void ReorderBidiText(CString& text, int reverse);
