#pragma once
#include <string>
#include <string_view>

// Code points of UTF-8 text: the unit of the spell service's offsets. A byte that starts no
// valid sequence counts as one code point, as the request carries it as one U+FFFD.

long long CountCodePoints(std::string_view text);
// The byte position of the code point at index (the text's size for the count itself); npos
// for a negative index or one beyond that.
size_t BytePositionOf(std::string_view text, long long index);
// Every code point outside [first, last) becomes one blank, so that offsets stay as they were.
void BlankOutside(std::string& text, long long first, long long last);
// The text as a run of the document holds typed text: each run of spaces, tabs and line breaks
// one space, other control characters left out.
std::string FoldedForRun(std::string_view text);
