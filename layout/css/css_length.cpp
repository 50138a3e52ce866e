/*
 * Turns the text of CSS lengths into a unit code and an int, with one strict reader that refuses
 * malformed text and one lenient reader that takes whatever it gets. Both read whole numbers
 * through ReadInteger and fractions through ReadFraction, and narrow doubles with TruncateToInt.
 * Absolute units are scaled by the pixels per inch held in ProcessValues at the time of the call.
 */
#include "layout/css/css_length.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "foundation/services/process_values.h"
#include "platform/c_locale.h"

namespace {

struct UnitName {
  const char* name;
  int unit;          // the unit handed out
  double perInch;    // 0: not an absolute unit
};

// In the order the units are searched for.
const UnitName kUnits[] = {
    {"%", 1, 0},  {"em", 2, 0},  {"px", 0, 0},         {"pt", 0, 1.0 / 72},
    {"pc", 0, 1.0 / 6}, {"in", 0, 1.0}, {"mm", 0, 1 / 25.4}, {"cm", 0, 1 / 2.54},
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// At most 99 characters of a number are read.
double ReadFraction(std::string_view text) { return ParseDoubleC(text.substr(0, 99)); }

// The optional sign and the digits at the start, clamped to int.
int ReadInteger(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long n = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    // The cap of INT_MAX + 1 keeps n * 10 from overflowing on long digit runs, yet lets
    // "-2147483648" come out exact; the final clamp brings a positive n back to INT_MAX.
    n = std::min(n * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
  }
  if (negative) n = -n;
  return static_cast<int>(std::clamp(n, static_cast<long long>(INT_MIN),
                                     static_cast<long long>(INT_MAX)));
}

double PixelsPerInch() { return ProcessValues::screenPixelsPerInch; }

}  // namespace

int ClampToLength(long long pixels) {
  return static_cast<int>(std::clamp<long long>(pixels, -kMaxLengthPixels, kMaxLengthPixels));
}

int TruncateToInt(double value) {
  // Casting NaN or an out-of-range double to int is undefined, and NaN fails both range
  // comparisons, so it needs its own test.
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

std::int16_t ClampToInt16(int value) {
  return static_cast<std::int16_t>(std::clamp(value, static_cast<int>(INT16_MIN),
                                              static_cast<int>(INT16_MAX)));
}

// unit and value are written only on success. "1.5em" splits into "1.5" and "em" and gives unit 2,
// value 150; "12.7px" gives 12, because ReadInteger stops at the point.
bool ParseCssLengthValue(std::string_view text, int& unit, int& value) {
  if (text.empty()) return false;
  const UnitName* found = nullptr;
  size_t at = std::string_view::npos;
  for (const UnitName& u : kUnits) {
    at = text.find(u.name);
    if (at != std::string_view::npos) {
      found = &u;
      break;
    }
  }
  if (!found) {
    // Without a unit only the exact text "0" passes; "0.0" and "+0" are refused.
    if (text != "0") return false;
    unit = 0;
    value = 0;
    return true;
  }
  std::string_view number = text.substr(0, at);
  std::string_view rest = text.substr(at);
  if (number.empty()) return false;
  for (size_t i = 0; i < number.size(); ++i) {
    char c = number[i];
    if (!(IsDigit(c) || c == '.' || (i == 0 && (c == '+' || c == '-')))) return false;
  }
  // The unit must end the text, so "12px " and "12pxx" fail here.
  if (rest.size() != (found->unit == 1 ? 1u : 2u)) return false;
  const double x = ReadFraction(number);
  unit = found->unit;
  if (found->unit == 1) {
    value = ReadInteger(number);
  } else if (found->unit == 2) {
    value = TruncateToInt(x * 100);
  } else if (found->perInch == 0) {
    value = ReadInteger(number);
  } else {
    // At 96 pixels per inch "2in" gives 96 * 2 * 1.0 = 192.
    value = TruncateToInt(PixelsPerInch() * x * found->perInch);
  }
  return true;
}

bool ParseCssLength(std::string_view text, int& unit, int& value) {
  // This integer stays the result for percentages, "px" and bare numbers; the "em" and "pt"
  // branches replace it to keep the fraction, so "1.5em" goes from 1 to 150.
  value = ReadInteger(text);
  unit = 0;
  if (text.find('%') != std::string_view::npos) {
    unit = 1;
  } else if (text.find("em") != std::string_view::npos) {
    unit = 2;
    value = TruncateToInt(ReadFraction(text) * 100);
  } else if (text.find("pt") != std::string_view::npos) {
    value = TruncateToInt(ReadFraction(text) * PixelsPerInch() * (1.0 / 72));
  }
  return true;
}
