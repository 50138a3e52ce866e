#pragma once
#include <string_view>

struct StyleBlock;

// The style code of a border style keyword (any case), kBorderStyleUnknown when it is none.
int ParseBorderStyle(std::string_view text);
// Every "border..." property; 0 when a compound value fails (nothing changes), else 1.
int ParseBorderProperty(StyleBlock& block, std::string_view property, std::string_view value);
