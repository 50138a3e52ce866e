/*
 * Checks that GUID strings have the upper-case standard form and differ between calls, also when
 * UUID creation is made to fail, and that the time zone name is the standard one, not the daylight
 * one.
 */
#include "foundation/system_values.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <regex>
#include <string>

#include "platform/system/uuid.h"

namespace {

std::string NewGuid() {
  // Holds 36 characters and the terminator; the filler exposes a missing terminator.
  char buffer[37];
  std::memset(buffer, '#', sizeof buffer);
  CreateGuidString(buffer);
  return std::string(buffer);  // stops at the terminator, which must be in place
}

const std::regex kGuidForm("^[0-9A-F]{8}-([0-9A-F]{4}-){3}[0-9A-F]{12}$");

// Sets TZ for one test and puts back what was there.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    // Copied at once, because setenv may invalidate the pointer from getenv.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
  }
  ~ScopedTimeZone() {
    if (old_) setenv("TZ", old_->c_str(), 1);
    else unsetenv("TZ");
    // Makes the time functions read the restored TZ.
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

}  // namespace

TEST(CreateGuidString, UpperCaseStandardFormAndNewEachTime) {
  std::string a = NewGuid(), b = NewGuid();
  EXPECT_TRUE(std::regex_match(a, kGuidForm)) << a;
  EXPECT_NE(a, b);
}

TEST(CreateGuidString, FallbackIsRandomToo) {
  SetUuidCreateFailsForTests(true);
  std::string a = NewGuid(), b = NewGuid();
  // Reset before the checks, since the switch would outlast this test.
  SetUuidCreateFailsForTests(false);
  EXPECT_TRUE(std::regex_match(a, kGuidForm)) << a;
  EXPECT_NE(a, b);
}

TEST(GetTimeZoneName, StandardNameOfTheZone) {
  std::string name = "stale";
  {
    ScopedTimeZone zone("EST5EDT");
    GetTimeZoneName(name);
    EXPECT_EQ(name, "EST");
  }
  {
    ScopedTimeZone zone("UTC0");
    GetTimeZoneName(name);
    EXPECT_EQ(name, "UTC");
  }
}
