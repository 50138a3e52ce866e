#pragma once
#include <string>
#include <string_view>
#include <vector>

// Small text jobs of the CSS reader. CSS names and keywords fold ASCII case only
// (the Ascii... helpers of platform/text_encoding.h).

// The text split at every run of spaces; no empty items.
std::vector<std::string_view> SplitAtSpaces(std::string_view text);
// Decodes CSS escapes: a backslash and 1 to 6 hexadecimal digits (one blank after them is part
// of the escape) give that code point in UTF-8 (U+FFFD for 0, surrogates and values above
// U+10FFFF); a backslash before any other character gives that character.
std::string DecodeCssEscapes(std::string_view text);
