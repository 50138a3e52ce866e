#pragma once
#include "platform/bstr.h"

// C-string and BSTR-wrapper utilities. The BSTR wrapper's counts are UTF-16 units.

// A new copy (delete[] it); null for null.
char* StrDup(const char* text);
// A new zero-terminated UTF-16 copy of UTF-8 text (delete[] it); null for null.
char16_t* ToWide(const char* text);

// side 1 removes leading spaces, any other side trailing ones.
void BstrTrim(Bstr& text, int side);
// Remove the first (last) n units; nothing for n <= 0; empty when fewer than n are held.
void BstrDropLeft(Bstr& text, int n);
void BstrDropRight(Bstr& text, int n);
// out = the first (last) n units, the whole text when it holds n or fewer, empty for n <= 0.
void BstrLeft(const Bstr& text, int n, Bstr& out);
void BstrRight(const Bstr& text, int n, Bstr& out);
// Replaces occurrences of search by replacement, left to right, resuming after each inserted
// replacement, at most 10000 of them. Nothing when either is null, search is empty or the two
// are equal.
void BstrReplaceAll(Bstr& text, const char16_t* search, const char16_t* replacement);
