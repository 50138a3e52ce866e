/*
 * Answers the tick count and the local time from the system's clocks, or from replacement
 * functions when they are set. Both replacements share one mutex: a reader copies the function
 * under the lock and calls it after letting go, so a source may itself use these functions without
 * deadlock. The calendar record is built from the same local time, so a replaced source reaches it
 * too.
 */
#include "platform/system/clock.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace {

std::mutex sourceMutex;
std::function<DWORD()> tickSource;
std::function<SYSTEMTIME()> timeSource;

SYSTEMTIME LocalTimeOf(std::time_t seconds, long long ms) {
  std::tm local{};
  ::localtime_r(&seconds, &local);
  SYSTEMTIME t{};
  // tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 becomes 2024 and 1.
  t.wYear = static_cast<WORD>(local.tm_year + 1900);
  t.wMonth = static_cast<WORD>(local.tm_mon + 1);
  t.wDayOfWeek = static_cast<WORD>(local.tm_wday);
  t.wDay = static_cast<WORD>(local.tm_mday);
  t.wHour = static_cast<WORD>(local.tm_hour);
  t.wMinute = static_cast<WORD>(local.tm_min);
  t.wSecond = static_cast<WORD>(local.tm_sec);
  // A time before 1970 leaves a negative remainder, which an unsigned WORD would turn into a huge
  // number.
  t.wMilliseconds = static_cast<WORD>(ms < 0 ? 0 : ms);
  return t;
}

SYSTEMTIME SystemLocalTime() {
  using namespace std::chrono;
  auto now = system_clock::now();
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  return LocalTimeOf(system_clock::to_time_t(now), ms);
}

}  // namespace

DWORD GetTickCount() {
  std::function<DWORD()> source;
  {
    std::lock_guard<std::mutex> lock(sourceMutex);
    source = tickSource;
  }
  if (source) return source();
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  // Keeps the low 32 bits, so 4294967297 ms reads as 1.
  return static_cast<DWORD>(static_cast<unsigned long long>(ms));
}

void GetLocalTime(SYSTEMTIME* time) {
  if (!time) return;
  std::function<SYSTEMTIME()> source;
  {
    std::lock_guard<std::mutex> lock(sourceMutex);
    source = timeSource;
  }
  *time = source ? source() : SystemLocalTime();
}

void SetTickCountSource(std::function<DWORD()> source) {
  std::lock_guard<std::mutex> lock(sourceMutex);
  tickSource = std::move(source);
}

void SetLocalTimeSource(std::function<SYSTEMTIME()> source) {
  std::lock_guard<std::mutex> lock(sourceMutex);
  timeSource = std::move(source);
}

SYSTEMTIME SecondsToLocalTime(std::int64_t seconds) {
  return LocalTimeOf(static_cast<std::time_t>(seconds), 0);
}

// The day of the week and of the year come from the calendar date itself, so summer time can
// never move them to another day.
std::tm GetLocalTimeTm() {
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
  // An impossible date from a source, such as 31 February, leaves both days at 0.
  if (date.ok()) {
    t.tm_wday = static_cast<int>(weekday{days}.c_encoding());
    t.tm_yday = static_cast<int>((days - sys_days{date.year() / January / 1}).count());
  }
  t.tm_isdst = -1;
  return t;
}
