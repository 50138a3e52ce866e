#pragma once
#include <string>

// Values the system gives: UUIDs and the time zone's name.

// Writes a new UUID into out (at least 37 bytes): 36 upper-case hexadecimal digits and hyphens,
// no braces. When the system cannot make one, a random one of the same form.
void CreateGuidString(char* out);
// The standard-time name of the local time zone as UTF-8; empty when the system has none.
void GetTimeZoneName(std::string& out);
