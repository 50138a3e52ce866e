#pragma once
#include <string_view>

// Right-to-left text is text holding a character of a right-to-left script: Hebrew, Arabic,
// Syriac, Thaana, N'Ko and their neighbours, their presentation forms, and the right-to-left
// scripts of the supplementary planes.
bool IsRightToLeftCodePoint(char32_t c);
// Whether the UTF-8 text holds such a character. Bytes outside a valid sequence are passed over.
bool HasRightToLeftChars(std::string_view text);
