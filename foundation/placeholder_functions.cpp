/*
 * Turns a placeholder function's name into its current value. The evaluator compares the text with
 * the known names one after another; calendar values come from the local clock, through strftime
 * or straight from the tm fields, while random numbers and ids draw on NextRandom.
 */
#include "foundation/placeholder_functions.h"

#include <chrono>
#include <ctime>

#include "foundation/system_values.h"
#include "platform/system/clock.h"
#include "platform/system/random.h"
#include "platform/text_encoding.h"

namespace {

CString Formatted(const char* format) {
  std::tm t = GetLocalTimeTm();
  char buffer[64];
  // strftime returns 0 when the text does not fit, which gives an empty string; the longest format
  // here needs 19 characters for a four-digit year.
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
    out = Number(GetLocalTimeTm().tm_mon + 1);
  } else if (is("day()")) {
    out = Number(GetLocalTimeTm().tm_mday);
  } else if (is("day-of-year()")) {
    out = Number(GetLocalTimeTm().tm_yday);
  } else if (is("weekday()")) {
    out = Formatted("%w");
  } else if (is("week()")) {
    // Weeks are counted in sevens from 1 January, whatever its weekday: tm_yday 6 is still week 1,
    // 7 starts week 2 and 31 December falls in week 53.
    out = Number(GetLocalTimeTm().tm_yday / 7 + 1);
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
