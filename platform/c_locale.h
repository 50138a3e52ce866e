#pragma once
#include <cstdarg>
#include <string>
#include <string_view>

// printf-style formatting and number parsing in the "C" locale, whatever the process locale is
// (a GUI toolkit calls setlocale, and a German locale would turn "1.5" into "1,5").
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatCV(const char* format, va_list args);

// strtod in the "C" locale: the longest number at the start of the text (leading blanks
// skipped); 0 when there is none. *consumed, when given, receives the bytes read.
double ParseDoubleC(std::string_view text, size_t* consumed = nullptr);
// strtol in base 10, clamped to the range of int; 0 when there is no number.
int ParseIntC(std::string_view text, size_t* consumed = nullptr);
