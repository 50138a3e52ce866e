#pragma once
#include <string>

// The standard-time name of the local time zone as UTF-8 ("CET", "EST"...); empty when the
// system gives none.
std::string GetTimeZoneStandardName();
