#pragma once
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

// A null function puts back the system's clock.
void SetTickCountSource(std::function<DWORD()> source);
void SetLocalTimeSource(std::function<SYSTEMTIME()> source);
