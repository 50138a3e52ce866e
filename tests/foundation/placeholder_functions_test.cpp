/*
 * Evaluates placeholder texts such as now() and id() and compares the text that comes out. The
 * clock, tick count and random numbers can be replaced by injected sources, which makes results
 * exact where a test needs them so. Those sources and the time zone are global, so each test that
 * replaces one must restore it before the next test runs.
 */
#include "foundation/placeholder_functions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <regex>
#include <set>
#include <string>

#include "platform/system/clock.h"
#include "platform/system/random.h"

namespace {

// A fixed local clock in a zone with summer time, for the length of a test.
class FixedClock {
 public:
  FixedClock(WORD year, WORD month, WORD day, WORD hour = 12, WORD minute = 0, WORD second = 0) {
    // The old value is copied before setenv can invalidate the pointer. An empty optional records
    // that TZ was not set, which differs from an empty value.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", "Europe/Berlin", 1);
    // Makes the C library read the changed TZ.
    tzset();
    // The third field, the weekday, stays 0 whatever the date.
    SYSTEMTIME t{year, month, 0, day, hour, minute, second, 0};
    SetLocalTimeSource([t] { return t; });
  }
  ~FixedClock() {
    SetLocalTimeSource(nullptr);
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

std::string Eval(const char* text) {
  CString out;
  EvaluatePlaceholderFunction(text, out);
  return out.str();
}

}  // namespace

TEST(PlaceholderFunctions, DateAndTimeFunctionsFormatTheLocalClock) {
  FixedClock clock(2023, 1, 8, 7, 5, 9);  // a Sunday
  struct Case {
    const char* text;
    const char* value;
  };
  // Names match in any letter case, but a text that is not exactly a known call comes back
  // unchanged. Days of the year count from 0, and the week is that day / 7 + 1: day 7 gives week
  // 2.
  const Case cases[] = {
      {"now()", "2023-01-08T07:05:09"}, {"NOW()", "2023-01-08T07:05:09"},
      {"Date()", "2023-01-08"},         {"time()", "07:05:09"},
      {"year()", "2023"},               {"month()", "1"},
      {"day()", "8"},                   {"day-of-year()", "7"},
      {"weekday()", "0"},               {"week()", "2"},
      {"now( )", "now( )"},             {"foo", "foo"},
      {" now()", " now()"},             {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.text), c.value) << c.text;
}

TEST(PlaceholderFunctions, DayCountsComeFromTheCalendarDay) {
  struct Case {
    WORD year, month, day, hour, minute;
    const char* dayOfYear;
    const char* week;
  };
  const Case cases[] = {
      {2023, 1, 1, 0, 0, "0", "1"},
      {2023, 1, 7, 23, 59, "6", "1"},
      {2024, 12, 31, 23, 59, "365", "53"},  // leap year
      {2023, 7, 1, 0, 30, "181", "26"},     // summer time: still 1 July, not 30 June
      {2023, 7, 2, 0, 30, "182", "27"},     // a week boundary inside the summer-time hour
  };
  for (const Case& c : cases) {
    FixedClock clock(c.year, c.month, c.day, c.hour, c.minute);
    EXPECT_EQ(Eval("day-of-year()"), c.dayOfYear) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(Eval("week()"), c.week) << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(PlaceholderFunctions, GuidRandomAndIdHaveTheirForms) {
  EXPECT_TRUE(std::regex_match(Eval("guid()"), std::regex("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}")));
  for (int i = 0; i < 200; ++i) {
    int value = std::stoi(Eval("random()"));
    EXPECT_GE(value, 0);
    EXPECT_LE(value, 32767);
    EXPECT_TRUE(std::regex_match(Eval("ID()"), std::regex("[a-z][a-z0-9]{7}")));
  }
  CString id;
  // A length of 0 gives an empty id.
  MakeRandomId(0, id);
  EXPECT_EQ(id, "");
  MakeRandomId(3, id);
  EXPECT_EQ(id.GetLength(), 3);
}

TEST(PlaceholderFunctions, IdsMadeInTheSameMillisecondDiffer) {
  // With the tick count frozen, time cannot be what tells the ids apart.
  SetTickCountSource([] { return DWORD{5000}; });
  std::set<std::string> ids;
  for (int i = 0; i < 1000; ++i) ids.insert(Eval("id()"));
  SetTickCountSource(nullptr);
  EXPECT_EQ(ids.size(), 1000u);
}

// Equal seeds replay the same sequence, so a reseed or an extra rand() draw inside the helpers
// would change the next number.
TEST(PlaceholderFunctions, RandomNumbersNeverReseedTheRuntimesGenerator) {
  std::srand(42);
  int expected = std::rand();
  std::srand(42);
  Eval("random()");
  Eval("id()");
  EXPECT_EQ(std::rand(), expected);
}

TEST(PlaceholderFunctions, AnInjectedSourceDecidesEveryDraw) {
  // A source that only ever gives digits cannot hold the first character back.
  SetRandomSource([] { return 3u; });
  // A draw of 3 gives the letter 'd' in first place, counting from a = 0, and the digit 3
  // elsewhere.
  EXPECT_EQ(Eval("id()"), "d3333333");
  EXPECT_EQ(Eval("random()"), "3");
  SetRandomSource(nullptr);
}
