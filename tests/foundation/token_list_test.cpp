/*
 * Parses texts into name and value pairs by a mode number and reads them back through a cursor.
 * The constructor or Parse fills the list, Rewind puts the cursor at the start, and Next hands out
 * items until it returns false. The Split helper runs this sequence and also compares GetCount
 * with the number of items delivered, so both views of the list are tested together.
 */
#include "foundation/token_list.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/str_buf.h"

namespace {

using Items = std::vector<std::pair<std::string, std::string>>;

Items Split(const char* text, int mode, char separator, bool trim = true) {
  TokenList list(text, mode, separator);
  Items items;
  StrBuf name;
  StrBuf value;
  // Without this call Next returns false even on a filled list.
  list.Rewind();
  while (list.Next(name, value, trim)) items.emplace_back(name.GetBuffer(), value.GetBuffer());
  EXPECT_EQ(list.GetCount(), static_cast<int>(items.size()));
  return items;
}

struct Case {
  int mode;
  char separator;
  const char* text;
  Items expected;
};

}  // namespace

TEST(TokenList, SplitsEveryMode) {
  // Mode 0 ignores braces inside quotes, honours backslash escapes and drops a block without an
  // end. In mode 2 a ";" ends an item, and the separator argument decides whether ":" or "="
  // divides name and value; a last item without that divider is lost, so "x:y;z" gives one pair.
  // Mode 3 keeps empty items between commas but adds none after the last comma, and runs of spaces
  // count as one separator.
  const Case cases[] = {
      // CSS rules
      {0, ';', "p{color:red} div {x:y}", {{"p", "color:red"}, {"div", "x:y"}}},
      {0, ';', "a[title=\"}\"] { x:1 }", {{"a[title=\"}\"]", "x:1"}}},
      {0, ';', "} p { x:1 }", {}},
      {0, ';', "@media screen { p { } }", {{"@media screen", "p { }"}}},
      {0, ';', "p{x:1} trailing", {{"p", "x:1"}}},
      {0, ';', "p { x:1", {}},
      {0, ';', "p{content:\"a\\\"}\"} q{}", {{"p", "content:\"a\\\"}\""}, {"q", ""}}},
      {0, ';', "p{content:'\\\\'} q{}", {{"p", "content:'\\\\'"}, {"q", ""}}},
      {0, ';', "p{content:\"}", {}},
      // key/value lines
      {1, ';', "@media screen", {{"@media", "screen"}}},
      {1, ';', "@media s", {{"@media", "s"}}},
      {1, ';', "@media", {}},
      {1, ';', "k \n v", {{"k", "v"}}},
      {1, ';', "k\n v", {}},
      {1, ';', "a b c\nd e", {{"a", "b c"}, {"d", "e"}}},
      // declarations
      {2, ';', "color: red ; font-weight:bold", {{"color", "red"}, {"font-weight", "bold"}}},
      {2, ';', "a;b:c", {{"a", ""}, {"b", "c"}}},
      {2, ';', "x:y;z", {{"x", "y"}}},
      {2, ';', "a:", {{"a", ""}}},
      {2, ';', "a: ;b:x", {{"a", ""}, {"b", "x"}}},
      {2, ';', ";; a:1;", {{"a", "1"}}},
      {2, '=', "ltr=Left to right;rtl=Right to left",
       {{"ltr", "Left to right"}, {"rtl", "Right to left"}}},
      {2, '=', "t=a:b", {{"t", "a:b"}}},
      // lists
      {3, ',', " a , b ", {{"", "a"}, {"", "b"}}},
      {3, ',', ",a", {{"", ""}, {"", "a"}}},
      {3, ',', "a,,b", {{"", "a"}, {"", ""}, {"", "b"}}},
      {3, ',', "a,b,", {{"", "a"}, {"", "b"}}},
      {3, ' ', "a  b", {{"", "a"}, {"", "b"}}},
      {3, ' ', "x", {{"", "x"}}},
      {3, '.', "a.b\xC3\xA9", {{"", "a"}, {"", "b\xC3\xA9"}}},
      {3, ',', "", {}},
      {5, ',', "a,b", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Split(c.text, c.mode, c.separator), c.expected) << c.mode << ": " << c.text;
}

TEST(TokenList, UntrimmedItemsKeepTheirBlanks) {
  // The blanks around "div" belong to the name and are cut only when trimming is asked for.
  EXPECT_EQ(Split("p{color:red} div {x:y}", 0, ';', false),
            (Items{{"p", "color:red"}, {" div ", "x:y"}}));
  EXPECT_EQ(Split("@media screen { p { } }", 0, ';', false),
            (Items{{"@media screen ", " p { } "}}));
}

TEST(TokenList, CursorAndReparse) {
  TokenList list("a,b", 3, ',');
  StrBuf name;
  StrBuf value;
  EXPECT_FALSE(list.Next(name, value, true));  // no Rewind yet
  // A null text returns 0 without touching the list, unlike an empty text, which is parsed to no
  // items.
  EXPECT_EQ(list.Parse(nullptr, 3, ','), 0);
  EXPECT_EQ(list.GetCount(), 2);  // the old items stay
  list.Rewind();
  ASSERT_TRUE(list.Next(name, value, true));
  EXPECT_STREQ(value.GetBuffer(), "a");

  EXPECT_EQ(list.Parse("x:1;y:2", 2, ';'), 1);
  EXPECT_FALSE(list.Next(name, value, true));  // a parse unsets the cursor
  list.Rewind();
  ASSERT_TRUE(list.Next(name, value, true));
  // The first Next after Rewind gives "x", this one "y".
  ASSERT_TRUE(list.Next(name, value, true));
  EXPECT_STREQ(name.GetBuffer(), "y");
  EXPECT_FALSE(list.Next(name, value, true));

  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  list.Rewind();
  EXPECT_FALSE(list.Next(name, value, true));

  TokenList empty;
  empty.Rewind();
  EXPECT_FALSE(empty.Next(name, value, true));
}
