#include "foundation/placeholder_functions.h"

#include <chrono>
#include <ctime>

#include "foundation/system_values.h"
#include "platform/system/clock.h"
#include "platform/system/random.h"
#include "platform/text_encoding.h"

namespace {

// The local time as the C runtime's record. The day of the week and of the year come from the
// calendar date itself, so summer time can never move them to another day.
std::tm LocalTime() {
  using namespace std::chrono;
  SYSTEMTIME now;
  GetLocalTime(&now);
  year_month_day date{year{now.wYear}, month{now.wMonth}, day{now.wDay}};
  sys_days days{date};
  std::tm t{};
  t.tm_year = now.wYear - 1900;
  t.tm_mon = now.wMonth - 1;
  t.tm_mday = now.wDay;
  t.tm_hour = now.wHour;
  t.tm_min = now.wMinute;
  t.tm_sec = now.wSecond;
  if (date.ok()) {
    t.tm_wday = static_cast<int>(weekday{days}.c_encoding());
    t.tm_yday = static_cast<int>((days - sys_days{date.year() / January / 1}).count());
  }
  t.tm_isdst = -1;
  return t;
}

CString Formatted(const char* format) {
  std::tm t = LocalTime();
  char buffer[64];
  size_t n = std::strftime(buffer, sizeof buffer, format, &t);
  return CString(buffer, static_cast<int>(n));
}

CString Number(int value) {
  CString out;
  out.Format("%d", value);
  return out;
}

}  // namespace

void MakeRandomId(int length, CString& out) {
  static const char kChars[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  out.Empty();
  for (int i = 0; i < length; ++i) {
    // The first character is a letter: drawing among the 26 letters is what drawing among all 36
    // until a letter comes gives, without the redraws.
    unsigned index = i == 0 ? 10 + NextRandom() % 26 : NextRandom() % 36;
    out += kChars[index];
  }
}

void EvaluatePlaceholderFunction(const char* text, CString& out) {
  std::string_view name = text ? text : "";
  auto is = [&](std::string_view function) { return AsciiEqualsNoCase(name, function); };
  if (is("now()")) {
    out = Formatted("%Y-%m-%dT%H:%M:%S");
  } else if (is("date()")) {
    out = Formatted("%Y-%m-%d");
  } else if (is("time()")) {
    out = Formatted("%H:%M:%S");
  } else if (is("year()")) {
    out = Formatted("%Y");
  } else if (is("month()")) {
    out = Number(LocalTime().tm_mon + 1);
  } else if (is("day()")) {
    out = Number(LocalTime().tm_mday);
  } else if (is("day-of-year()")) {
    out = Number(LocalTime().tm_yday);
  } else if (is("weekday()")) {
    out = Formatted("%w");
  } else if (is("week()")) {
    out = Number(LocalTime().tm_yday / 7 + 1);
  } else if (is("guid()")) {
    char guid[37];
    CreateGuidString(guid);
    out = guid;
  } else if (is("random()")) {
    out = Number(static_cast<int>(NextRandom() % 32768));
  } else if (is("id()")) {
    MakeRandomId(8, out);
  } else {
    out = CString(name);
  }
}
