#pragma once
#include <cstdint>
#include <ctime>
#include <functional>

#include "platform/windows_types.h"

// The tick count and the local clock, both replaceable by tests.

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;      // 1 to 12
  WORD wDayOfWeek;  // 0 Sunday
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

// Milliseconds since an arbitrary start, wrapping at 2^32.
DWORD GetTickCount();
void GetLocalTime(SYSTEMTIME* time);
// The same local time as a calendar record (week day and year day filled in, no daylight
// saving said), for strftime.
std::tm GetLocalTimeTm();

// A file time (seconds since 1970, UTC) in the local time zone; not the clock, so no test source
// replaces it.
SYSTEMTIME SecondsToLocalTime(std::int64_t seconds);

// A null function puts back the system's clock.
void SetTickCountSource(std::function<DWORD()> source);
void SetLocalTimeSource(std::function<SYSTEMTIME()> source);
