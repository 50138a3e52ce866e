#pragma once
#include <cstdint>
#include <string_view>

// CSS lengths. Units out: 0 pixels, 1 percent, 2 em in hundredths. Absolute units are converted
// with the screen's pixels per inch of the control. Numbers ignore the process locale.

// A strict length: a number directly followed by one unit ("12px", "1.5em", "50%"), or "0".
bool ParseCssLengthValue(std::string_view text, int& unit, int& value);
// The lenient reader of presentational attributes ("50%", "1.5em", "12pt", "7"); always true.
bool ParseCssLength(std::string_view text, int& unit, int& value);

// Lengths in pixels stay within the 32,767 pixels a style's width or height can hold, wherever
// they are read: a few of them added up stay far from the integer limits.
constexpr int kMaxLengthPixels = 32767;
int ClampToLength(long long pixels);

// A double truncated toward zero into the range of int.
int TruncateToInt(double value);
// Fields kept in 16 bits hold the nearest value they can.
std::int16_t ClampToInt16(int value);
