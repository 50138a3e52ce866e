#pragma once
#include <string>
#include <string_view>

// Text is UTF-8 inside the program; these are the conversions and the Unicode-aware case rules
// the engine reaches through the platform.

// Lossless UTF-8 to UTF-16. Bytes that are not valid UTF-8 become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// Lossless UTF-16 to UTF-8. An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// Appends the UTF-8 form of one code point (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t cp);

// Length in bytes of the valid UTF-8 sequence that starts at text[0], or 0 when the bytes there
// do not start one (a stray continuation byte, an overlong or truncated sequence, a surrogate).
int Utf8SequenceLength(std::string_view text);
bool IsValidUtf8(std::string_view text);
// The code point of the character at text[pos] and, in *length, its length in bytes; a byte that
// starts no valid sequence stands for itself (length 1). pos must lie inside the text.
char32_t CodePointAt(std::string_view text, size_t pos, size_t* length);
// The longest start of the text of at most maxBytes bytes that does not end inside a UTF-8
// sequence.
std::string_view CutUtf8(std::string_view text, size_t maxBytes);

// The character a Windows-1252 byte stands for; the five bytes Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep their Latin-1 value.
char16_t Windows1252ToUnicode(unsigned char byte);

// Right-to-left text is text holding a character of a right-to-left script: Hebrew, Arabic,
// Syriac, Thaana, N'Ko and their neighbours, their presentation forms, and the right-to-left
// scripts of the supplementary planes.
bool IsRightToLeftCodePoint(char32_t c);
// Whether the UTF-8 text holds such a character. Bytes outside a valid sequence are passed over.
bool HasRightToLeftChars(std::string_view text);

// Word characters of word moves: the letters, marks and digits of every script.
bool IsWordCodePoint(char32_t c);
// White space of every script, the no-break space included.
bool IsSpaceCodePoint(char32_t c);
// The grapheme cluster boundary after (before) the byte offset: where one user-perceived
// character ends (starts). The text's length (0) at its end (start). Only bytes near the offset
// are read, so the cost does not grow with the text.
size_t NextGraphemeBoundary(std::string_view text, size_t offset);
size_t PreviousGraphemeBoundary(std::string_view text, size_t offset);

// Full Unicode lower case and case folding (the length in bytes may change).
std::string Utf8ToLower(std::string_view text);
std::string Utf8FoldCase(std::string_view text);
// Case-insensitive comparison of user text: negative, 0 or positive.
int Utf8CompareNoCase(std::string_view a, std::string_view b);

// ASCII-only case rules for names (tags, attributes, CSS keywords).
char AsciiToLower(char c);
char AsciiToUpper(char c);
std::string AsciiLower(std::string_view text);
bool AsciiEqualsNoCase(std::string_view a, std::string_view b);
bool AsciiStartsWithNoCase(std::string_view text, std::string_view prefix);
// The first position of needle in text at or after from, ASCII case ignored, or npos.
size_t AsciiFindNoCase(std::string_view text, std::string_view needle, size_t from = 0);
