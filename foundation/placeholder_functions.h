#pragma once
#include "platform/cstring.h"

// The values of the placeholder functions that attribute values of style items and placeholders
// may name. The name is compared without case, as a whole text:
//
//   "now()"          local date and time "%Y-%m-%dT%H:%M:%S"
//   "date()"         "%Y-%m-%d"
//   "time()"         "%H:%M:%S"
//   "year()"         "%Y"
//   "month()"        1 to 12, no leading zero
//   "day()"          the day of the month, no leading zero
//   "day-of-year()"  the calendar day of the year from 0 (1 January)
//   "weekday()"      "0" for Sunday to "6" for Saturday
//   "week()"         day-of-year / 7 + 1
//   "guid()"         a new GUID (CreateGuidString)
//   "random()"       0 to 32767
//   "id()"           MakeRandomId(8)
//
// Any other text is returned unchanged. The clock is the local time of GetLocalTime and the
// random numbers are the process's private generator (NextRandom), both replaceable by tests.
void EvaluatePlaceholderFunction(const char* text, CString& out);

// length characters from "0"-"9" and "a"-"z", the first a letter; empty for a length below 1.
void MakeRandomId(int length, CString& out);
