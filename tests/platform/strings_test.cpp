/*
 * Checks the text, number, string, map and variant helpers on small inputs at the edges of what
 * they accept. Narrow strings hold UTF-8 bytes while BSTR and wide strings count UTF-16 units, so
 * the two lengths differ once a character lies outside ASCII.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "platform/bstr.h"
#include "platform/c_locale.h"
#include "platform/collections.h"
#include "platform/cstring.h"
#include "platform/text_encoding.h"
#include "platform/variant.h"

TEST(TextEncoding, Utf8AndUtf16RoundTripLosslessly) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a é € 😀
  std::u16string wide = Utf8ToUtf16(text);
  EXPECT_EQ(wide, u"a\u00E9\u20AC\U0001F600");
  EXPECT_EQ(Utf16ToUtf8(wide), text);
}

TEST(TextEncoding, InvalidSequencesAreRecognised) {
  EXPECT_TRUE(IsValidUtf8("plain \xC3\xA9"));
  // In order: a lead byte with nothing after it, an overlong form of "/", an encoded surrogate, a
  // sequence cut short and a lone continuation byte.
  for (const char* bad : {"\xE9", "\xC0\xAF", "\xED\xA0\x80", "\xE2\x82", "\x80"})
    EXPECT_FALSE(IsValidUtf8(bad)) << bad;
  // 0xE9 announces a sequence of three bytes, but "x" cannot continue it. The bad byte alone
  // becomes U+FFFD and "x" survives.
  EXPECT_EQ(Utf8ToUtf16("\xE9x"), u"\uFFFDx");
}

TEST(TextEncoding, UnicodeCaseFoldingMayChangeLength) {
  EXPECT_EQ(Utf8CompareNoCase("\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"), 0);
  EXPECT_EQ(Utf8ToLower("\xE2\x84\xAA"), "k");  // KELVIN SIGN, three bytes to one
  EXPECT_TRUE(AsciiEqualsNoCase("DiV", "div"));
  // Just A to Z are folded here, so an accented capital differs from its small letter.
  EXPECT_FALSE(AsciiEqualsNoCase("\xC3\x89", "\xC3\xA9"));
}

TEST(CLocale, NumbersIgnoreTheProcessLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // The name is copied because a later setlocale call may overwrite the string the pointer refers
  // to.
  std::string saved = old ? old : "C";
  // German writes a decimal comma, which would break both checks if the helpers followed the
  // process locale.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "C.UTF-8")) {
    EXPECT_DOUBLE_EQ(ParseDoubleC("1.5px"), 1.5);
    EXPECT_EQ(FormatC("%.1f", 2.5), "2.5");
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
  size_t used = 0;
  // The value stops at the largest int, yet all 14 digits count as used, so a caller can go on
  // behind the number.
  EXPECT_EQ(ParseIntC("99999999999999", &used), 2147483647);
  EXPECT_EQ(used, 14u);
}

TEST(CString, EditingAndSearching) {
  CString s("  Hello, World  ");
  s.Trim();
  EXPECT_EQ(s, "Hello, World");
  EXPECT_EQ(s.Find("World"), 7);
  // The search starts at 5 and so passes over the "o" at 4.
  EXPECT_EQ(s.Find('o', 5), 8);
  EXPECT_EQ(s.ReverseFind('o'), 8);
  EXPECT_EQ(s.Mid(7, 100), "World");
  EXPECT_EQ(s.Left(-1), "");
  EXPECT_EQ(s.Right(5), "World");
  EXPECT_EQ(s.Replace("o", "0"), 2);
  EXPECT_EQ(s, "Hell0, W0rld");
  EXPECT_EQ(s.GetAt(100), '\0');
  EXPECT_EQ(CString("ABC").CompareNoCase("abc"), 0);
  // Ordered as the texts folded to lower case: "A" is "a", after "_" (0x5F), not before it.
  EXPECT_GT(CString("A").CompareNoCase("_"), 0);
  EXPECT_GT(CString("abc").CompareNoCase("AB"), 0);
  EXPECT_LT(CString("").CompareNoCase("a"), 0);
  EXPECT_EQ(CString("").CompareNoCase(nullptr), 0);
  // Tokenize keeps its place in pos between calls. Leading and doubled separators yield no empty
  // tokens, and pos turns -1 once nothing is left.
  int pos = 0;
  CString list(",a,,b");
  EXPECT_EQ(list.Tokenize(",", pos), "a");
  EXPECT_EQ(list.Tokenize(",", pos), "b");
  list.Tokenize(",", pos);
  EXPECT_EQ(pos, -1);
}

TEST(CString, FormatHasNoLengthLimit) {
  CString s;
  s.Format("%s|%d", std::string(20000, 'x').c_str(), 7);
  EXPECT_EQ(s.GetLength(), 20002);
  EXPECT_EQ(s.Right(2), "|7");
}

TEST(Bstr, CountsUtf16UnitsAndKeepsItsByteLength) {
  BSTR b = SysAllocStringUtf8("h\xC3\xA9\xF0\x9F\x98\x80");
  // "h" and the accented letter take one unit each and the emoji a surrogate pair: 4 units, 8
  // bytes.
  EXPECT_EQ(SysStringLen(b), 4u);
  EXPECT_EQ(SysStringByteLen(b), 8u);
  Bstr w = Bstr::FromBSTR(b);
  EXPECT_EQ(w.length(), 4);
  EXPECT_EQ(w.ToUtf8(), "h\xC3\xA9\xF0\x9F\x98\x80");
  SysFreeString(b);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
}

TEST(Collections, MapLookup) {
  CMapStringToString map;
  map.SetAt("a", "1");
  CString value;
  EXPECT_TRUE(map.Lookup("a", value));
  EXPECT_EQ(value, "1");
  EXPECT_FALSE(map.Lookup("b", value));
}

TEST(Variant, DoublesOutsideTheRangeOfLongConvertToItsEnds) {
  // Fractions are cut toward zero. Beyond the range a plain C++ cast would be undefined, so the
  // conversion stops at the nearest end, and NaN gives 0.
  EXPECT_EQ(Variant(2.9).ToLong(), 2);
  EXPECT_EQ(Variant(-2.9).ToLong(), -2);
  EXPECT_EQ(Variant(1e300).ToLong(), std::numeric_limits<long>::max());
  EXPECT_EQ(Variant(-1e300).ToLong(), std::numeric_limits<long>::min());
  EXPECT_EQ(Variant(std::nan("")).ToLong(), 0);
  EXPECT_TRUE(Variant(HUGE_VAL).ToBool());
}
