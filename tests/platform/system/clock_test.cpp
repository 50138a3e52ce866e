/*
 * Replaces the tick count and the local time with functions of its own, then passes null to return
 * to the real ones.
 */
#include "platform/system/clock.h"

#include <gtest/gtest.h>

TEST(Clock, TestsCanReplaceTheTickCountAndTheLocalTime) {
  DWORD fake = 1000;
  // The function refers to a local variable, so it must be taken out again before the test
  // returns.
  SetTickCountSource([&] { return fake; });
  EXPECT_EQ(GetTickCount(), 1000u);
  fake = 0xFFFFFFFFu;
  EXPECT_EQ(GetTickCount(), 0xFFFFFFFFu);
  SetTickCountSource(nullptr);
  DWORD first = GetTickCount();
  // Unsigned subtraction stays right even if the count wraps between the two calls.
  EXPECT_LE(static_cast<DWORD>(GetTickCount() - first), 1000u);  // the real, steady count

  SYSTEMTIME fixed{2024, 2, 4, 29, 23, 59, 58, 999};
  SetLocalTimeSource([&] { return fixed; });
  SYSTEMTIME now{};
  GetLocalTime(&now);
  EXPECT_EQ(now.wYear, 2024);
  EXPECT_EQ(now.wDay, 29);
  EXPECT_EQ(now.wMilliseconds, 999);
  SetLocalTimeSource(nullptr);
  GetLocalTime(&now);
  EXPECT_GE(now.wYear, 2024);
  EXPECT_GE(now.wMonth, 1);
  EXPECT_LE(now.wMonth, 12);
  GetLocalTime(nullptr);
}
