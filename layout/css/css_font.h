#pragma once
#include <string>
#include <string_view>

struct StyleBlock;

// The font declarations. Each accepted value marks the block's font group set with origin 3.

// "font-size": a keyword (computed from the base font height) or a length.
bool ParseFontSizeValue(StyleBlock& block, std::string_view value);
// "font-size", "font-style", "font-variant", "font-weight" and "font-family".
bool ParseFontProperty(StyleBlock& block, std::string_view value, std::string_view property);
// The "font" shorthand: 0 when a token before the family is not accepted (nothing changes).
int ParseFontShorthand(StyleBlock& block, std::string_view value);

// Maps a "font-family" value to an installed face name; the document installs its own. Without
// one the value is taken as written.
using FontFamilyMapper = std::string (*)(std::string_view family);
void SetFontFamilyMapper(FontFamilyMapper mapper);
