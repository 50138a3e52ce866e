#pragma once
#include <cstdint>
#include <string_view>

#include "layout/style/style_block.h"

// CSS colours as 0x00BBGGRR. Whole-value mode (search 0) is the style sheets'; search mode (1)
// finds a colour inside a longer text, as the control's colour properties do.

// The colour, kColorNone when the text is no colour, kColorTransparent for transparent.
int ParseCssColor(std::string_view text, int search = 0);
// The hexadecimal digits of the text (either case) read from the start, other characters
// skipped, at most 8 digits; -1 when the text holds none.
std::int64_t ParseHex(std::string_view text);

// The named colours in the order that decides search mode.
struct NamedColor {
  const char* name;
  int color;  // 0x00BBGGRR
};
const NamedColor* NamedColors(int* count);
