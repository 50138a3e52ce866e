/*
 * Checks string helpers that hand back new buffers or edit a Bstr, by comparing their results with
 * literals. Lengths count UTF-16 units throughout, so a cut may fall inside a character. Null,
 * empty and out-of-range input has a fixed result here too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/bstr_helpers.h"

TEST(CStringCopies, StrDupAndToWide) {
  // The caller owns the copy and frees it with delete[], hence the array form of unique_ptr.
  std::unique_ptr<char[]> copy(StrDup("a\xC3\xA9"));
  EXPECT_STREQ(copy.get(), "a\xC3\xA9");
  EXPECT_EQ(StrDup(nullptr), nullptr);
  std::unique_ptr<char16_t[]> wide(ToWide("a\xC3\xA9\xF0\x9F\x98\x80"));
  EXPECT_EQ(std::u16string(wide.get()), u"a\u00E9\U0001F600");
  std::unique_ptr<char16_t[]> empty(ToWide(""));
  // Empty input still gives a buffer, holding just the terminator; only null gives null.
  EXPECT_EQ(empty[0], 0);
  EXPECT_EQ(ToWide(nullptr), nullptr);
}

TEST(BstrTrim, SpacesOnOneSide) {
  Bstr s(u"  a\t ");
  // 1 trims the left end and 0 the right. Only spaces go: the second call stops at the tab.
  BstrTrim(s, 1);
  EXPECT_EQ(s.wide(), u"a\t ");
  BstrTrim(s, 0);
  EXPECT_EQ(s.wide(), u"a\t");
  Bstr blank(u"   ");
  BstrTrim(blank, 0);
  EXPECT_TRUE(blank.IsEmpty());
}

TEST(BstrParts, CountUtf16Units) {
  struct Row {
    int n;
    const char16_t* dropLeft;
    const char16_t* dropRight;
    const char16_t* left;
    const char16_t* right;
  };
  // "é" is one unit, the emoji two (a surrogate pair).
  const std::u16string text = u"\u00E9b\U0001F600";
  // Counts below zero act as 0, and those past the four units as 4. With n = 1 the right-hand cut
  // splits the emoji: \xD83D stays and \xDE00 is the part returned.
  for (const Row& r : {Row{0, u"\u00E9b\U0001F600", u"\u00E9b\U0001F600", u"", u""},
                       Row{-1, u"\u00E9b\U0001F600", u"\u00E9b\U0001F600", u"", u""},
                       Row{1, u"b\U0001F600", u"\u00E9b\xD83D", u"\u00E9", u"\xDE00"},
                       Row{2, u"\U0001F600", u"\u00E9b", u"\u00E9b", u"\U0001F600"},
                       Row{4, u"", u"", u"\u00E9b\U0001F600", u"\u00E9b\U0001F600"},
                       Row{9, u"", u"", u"\u00E9b\U0001F600", u"\u00E9b\U0001F600"}}) {
    Bstr a(text), b(text), left, right;
    BstrDropLeft(a, r.n);
    BstrDropRight(b, r.n);
    BstrLeft(Bstr(text), r.n, left);
    BstrRight(Bstr(text), r.n, right);
    EXPECT_EQ(a.wide(), r.dropLeft) << r.n;
    EXPECT_EQ(b.wide(), r.dropRight) << r.n;
    EXPECT_EQ(left.wide(), r.left) << r.n;
    EXPECT_EQ(right.wide(), r.right) << r.n;
  }
  Bstr self(u"abc");
  // Source and output may be the same object.
  BstrLeft(self, 2, self);
  EXPECT_EQ(self.wide(), u"ab");
}

TEST(BstrReplaceAll, ReplacesLeftToRightWithoutRescanning) {
  struct Row {
    const char16_t* in;
    const char16_t* search;
    const char16_t* replacement;
    const char16_t* out;
  };
  // Matches don't overlap, so "aaaa" holds two of "aa". An empty replacement deletes the match,
  // while a null one, like a null or empty search, leaves the text alone.
  for (const Row& r : {Row{u"abab", u"ab", u"xaby", u"xabyxaby"},
                       Row{u"aaa", u"a", u"aa", u"aaaaaa"},  // the replacement holds the search
                       Row{u"abcabc", u"abc", u"", u""},
                       Row{u"aaaa", u"aa", u"b", u"bb"},
                       Row{u"x", u"", u"y", u"x"},
                       Row{u"x", u"x", u"x", u"x"},
                       Row{u"x", nullptr, u"y", u"x"},
                       Row{u"x", u"x", nullptr, u"x"}}) {
    Bstr s(r.in);
    BstrReplaceAll(s, r.search, r.replacement);
    EXPECT_EQ(s.wide(), r.out) << std::u16string(r.in).size();
  }
}

TEST(BstrReplaceAll, StopsAfterTenThousandReplacements) {
  // Five more matches than the limit, so the last five letters stay as they were.
  Bstr s(std::u16string(10005, u'a'));
  BstrReplaceAll(s, u"a", u"b");
  EXPECT_EQ(s.wide(), std::u16string(10000, u'b') + u"aaaaa");
}
