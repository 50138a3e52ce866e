#pragma once
#include <string_view>

struct StyleBlock;

// "background-image", "background-repeat", "background-color" and "background-position".
bool ParseBackgroundProperty(StyleBlock& block, std::string_view value,
                             std::string_view property);
// The "background" shorthand: 0 when its position part is not accepted (nothing changes).
int ParseBackgroundShorthand(StyleBlock& block, std::string_view value);
