// The lines quillnote-host prints for the editor's events.
#include "host/event_lines.h"

#include <gtest/gtest.h>

// Quotes, backslashes and control characters are escaped inside quoted arguments, so a line break
// becomes \n and byte 1 becomes \x01. UTF-8 bytes pass through unchanged.
TEST(EventLines, OneLineWhateverTheArgumentsHold) {
  EXPECT_EQ(FormatEventLine("FocusSet", {}), "FocusSet");
  EXPECT_EQ(FormatEventLine("ButtonClick", {"save", "on"}), "ButtonClick \"save\" \"on\"");
  EXPECT_EQ(FormatEventLine("SOAPCall", {"x-a", "<q a=\"1\">\\\n\r\t\x01</q>", ""}),
            "SOAPCall \"x-a\" \"<q a=\\\"1\\\">\\\\\\n\\r\\t\\x01</q>\" \"\"");
  EXPECT_EQ(FormatEventLine("Paste", {"\xC3\xA9"}), "Paste \"\xC3\xA9\"");
}
