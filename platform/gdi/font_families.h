#pragma once
#include <string>
#include <vector>

// The font families installed (fontconfig's list), each once, in the system's order.
std::vector<std::string> GetInstalledFontFamilies();
