/*
 * Parses numbers out of text, checks names and formats integers, using plain ASCII tests so that
 * no locale has a say. The parsers bound how far they read, cut out the exact stretch that forms a
 * number and pass only that to the C-locale converters. The formatters replace whatever the
 * caller's string held.
 */
#include "foundation/number_helpers.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/c_locale.h"

namespace {

constexpr int kLargestRomanNumeral = 3999;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The bytes of a text given with a length that may be -1 (up to the terminator) or too long.
size_t TextLength(const char* text, int length) {
  // strnlen stops at the terminator, so a length longer than the text reads nothing past it.
  return length < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(length));
}

// The length of the decimal number at the start of text: blanks, sign, digits with an optional
// point, and an exponent. Hexadecimal numbers, "inf" and "nan" are not decimal numbers.
size_t DecimalPrefix(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  // A lone sign or point is no number.
  if (digits == 0) return 0;
  // The exponent counts only with a digit behind it: "12e+5" is taken whole, "12e+" stops after
  // "12".
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t e = i + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    if (e < text.size() && IsDigit(text[e])) {
      while (e < text.size() && IsDigit(text[e])) ++e;
      i = e;
    }
  }
  return i;
}

}  // namespace

double ParseDouble(const char* text) {
  if (!text) return 0.0;
  std::string_view head(text, strnlen(text, 99));
  size_t n = DecimalPrefix(head);
  return n == 0 ? 0.0 : ParseDoubleC(head.substr(0, n));
}

// A sign is not a digit and is skipped, so "w-12" gives 12 and a result of -1 can only mean that
// no number was found.
int ExtractNumber(const char* text, char startChar) {
  if (!text || !*text) return -1;
  const char* p = text;
  if (startChar) {
    p = std::strchr(text, startChar);
    if (!p) return -1;
  }
  while (*p && !IsDigit(*p)) ++p;
  if (!*p) return -1;
  size_t digits = 0;
  while (digits < 99 && IsDigit(p[digits])) ++digits;
  return ParseIntC(std::string_view(p, digits));
}

bool IsValidName(const char* text, int length) {
  if (!text) return false;
  size_t len = TextLength(text, length);
  if (len == 0 || IsDigit(text[0])) return false;
  for (size_t i = 0; i < len; ++i) {
    char c = text[i];
    if (!IsAsciiLetter(c) && !IsDigit(c) && c != '_' && c != '-') return false;
  }
  return true;
}

bool IsNumeric(const char* text, int length, int flag) {
  if (!text) return false;
  size_t len = TextLength(text, length);
  if (len == 0) return false;
  bool seenPoint = false;
  for (size_t i = 0; i < len; ++i) {
    char c = text[i];
    if (IsDigit(c)) continue;
    // A minus passes only at index 0, so "1-2" fails.
    if (flag && c == '-' && i == 0) continue;
    if (flag && c == '.' && !seenPoint) {
      seenPoint = true;
      continue;
    }
    return false;
  }
  return true;
}

bool IsNotAlnum(char c) { return !IsAsciiLetter(c) && !IsDigit(c); }

void ToRomanNumeral(int number, CString& out) {
  out.Empty();
  if (number <= 0) return;
  // Past the largest numeral of the usual form, a list marker falls back to decimal digits
  // rather than growing one "M" per thousand.
  if (number > kLargestRomanNumeral) {
    out.Format("%d", number);
    return;
  }
  static const char kLetters[] = "IVXLCDM";
  std::string text;
  int rest = number;
  // Works from the units up, putting each digit's letters in front. 1994 gives "IV", then "XC",
  // then "CM"; the remaining 1 becomes the leading "M" of "MCMXCIV".
  for (int place = 0; place < 3; ++place, rest /= 10) {
    char one = kLetters[place * 2];
    char five = kLetters[place * 2 + 1];
    char ten = kLetters[place * 2 + 2];
    int d = rest % 10;
    std::string digit;
    if (d >= 1 && d <= 3) digit.assign(static_cast<size_t>(d), one);
    else if (d == 4) digit = {one, five};
    else if (d >= 5 && d <= 8) digit = five + std::string(static_cast<size_t>(d - 5), one);
    else if (d == 9) digit = {one, ten};
    text.insert(0, digit);
  }
  text.insert(0, static_cast<size_t>(rest), 'M');
  out = CString(std::move(text));
}

void FormatThousands(int number, CString& out) {
  // Widened first, because negating the smallest int would overflow.
  long long value = number;
  bool negative = value < 0;
  std::string digits = std::to_string(negative ? -value : value);
  std::string text;
  // The first group takes the digits left over from threes, or a full three when none are, so no
  // comma comes first: 1234567 starts with "1", then gains ",234" and ",567".
  size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  text.append(digits, 0, lead);
  for (size_t i = lead; i < digits.size(); i += 3) {
    text += ',';
    text.append(digits, i, 3);
  }
  out = CString(negative ? "-" + text : text);
}
