/*
 * Loads text resources by name and type number and reads the module version, checking that a
 * failed load returns 0 and leaves its target untouched.
 */
#include "foundation/resource_text.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/str_buf.h"
#include "platform/cstring.h"

TEST(LoadResourceToString, ReadsTheBuiltInDefinitions) {
  StrBuf text;
  ASSERT_EQ(LoadResourceToString("IDR_EN", text, 23), 1);
  EXPECT_EQ(std::strncmp(text.GetBuffer(), "<localization>", 14), 0);
  // The length must equal strlen: neither the terminator nor a zero byte inside the text is
  // counted.
  EXPECT_EQ(text.GetLength(), static_cast<int>(std::strlen(text.GetBuffer())));
}

TEST(LoadResourceToString, MissingResourceLeavesTheString) {
  StrBuf text("unchanged");
  EXPECT_EQ(LoadResourceToString("IDR_XX", text, 23), 0);
  EXPECT_EQ(LoadResourceToString("IDR_EN", text, 10), 0);  // another type
  EXPECT_EQ(LoadResourceToString(nullptr, text, 23), 0);
  EXPECT_TRUE(text.Equals("unchanged"));
}

TEST(GetModuleVersionString, GivesTheProductVersion) {
  CString version = "old";
  EXPECT_TRUE(GetModuleVersionString(version));
  EXPECT_EQ(version, "1.7.1.0");
}
