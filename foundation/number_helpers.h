#pragma once
#include "platform/cstring.h"

// Numbers, names and numerals. Parsing and formatting ignore the process locale.

// The decimal number at the start of the first 99 bytes (leading blanks, sign, digits, point,
// exponent); 0.0 when nothing converts, also for hexadecimal, "inf" and "nan".
double ParseDouble(const char* text);
// The first run of digits (at most 99 read) at or after the first startChar (anywhere for 0),
// clamped to the range of int; -1 for a null or empty text or when there is no such run.
int ExtractNumber(const char* text, char startChar);
// A non-empty text of ASCII letters, digits, "_" and "-" not beginning with a digit.
bool IsValidName(const char* text, int length = -1);
// A non-empty text of digits; with the flag also a leading "-" and at most one ".".
bool IsNumeric(const char* text, int length, int flag);
bool IsNotAlnum(char c);
// Upper-case roman numeral; thousands are leading "M"s. Empty for 0 and negative numbers; above
// 3999 the decimal digits.
void ToRomanNumeral(int number, CString& out);
// The decimal number with "," between groups of three digits.
void FormatThousands(int number, CString& out);
