/*
 * Table-driven checks of the number and name helpers: each test walks rows of input and expected
 * output and, in the tables, streams the input into the failure message so that a broken row names
 * itself. Null pointers and explicit lengths are checked beside the tables. The numeral and
 * grouping tests compare the whole text of an output CString. The first test changes the
 * process-wide numeric locale and puts it back at its end.
 */
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <string>
#include <vector>

#include "foundation/number_helpers.h"

TEST(ParseDouble, ReadsTheLeadingNumberWhateverTheLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied into a string, because a later setlocale call may overwrite the text the returned
  // pointer refers to.
  std::string saved = old ? old : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // may be missing; the C locale then stays
  struct Row {
    const char* in;
    double value;
  };
  // An exponent without digits is dropped and the number before it stands. Hexadecimal, nan and
  // infinity give 0 here, although strtod would accept them.
  for (const Row& r : std::vector<Row>{
           {" \t-1.5e2px", -150.0}, {"1.5", 1.5}, {"abc", 0.0}, {"", 0.0}, {".25", 0.25},
           {"2e", 2.0}, {"3e+x", 3.0}, {"-.", 0.0}, {"0x1A", 0.0}, {"nan", 0.0},
           {"inf", 0.0}, {"-infinity", 0.0}}) {
    EXPECT_DOUBLE_EQ(ParseDouble(r.in), r.value) << r.in;
  }
  // Only the first 99 bytes are read.
  std::string longText = std::string(98, '0') + "12";
  // Byte 99 is the '1' and byte 100 the '2', so an uncut read would give 12.
  EXPECT_DOUBLE_EQ(ParseDouble(longText.c_str()), 1.0);
  EXPECT_DOUBLE_EQ(ParseDouble(nullptr), 0.0);
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(ExtractNumber, FirstDigitRunAfterTheStartCharacter) {
  struct Row {
    const char* in;
    char start;
    int value;
  };
  // A start of 0 searches from the first character. Any other start must occur in the text, or the
  // result is -1 even when digits are present.
  for (const Row& r : std::vector<Row>{
           {"width: 120px", ':', 120},
           {"abc", 0, -1},
           {"", 0, -1},
           {"a1:b22", ':', 22},
           {"a1:b22", 0, 1},
           {"no colon 5", ':', -1},
           {"x7y", '7', 7},                    // a digit start character is the first digit
           {"StartFragment:000000157", ':', 157},
           {"n: 99999999999999999999", ':', INT_MAX},  // clamped, not overflowed
       }) {
    EXPECT_EQ(ExtractNumber(r.in, r.start), r.value) << r.in;
  }
  EXPECT_EQ(ExtractNumber(nullptr, ':'), -1);
}

TEST(NameAndNumberTests, Tables) {
  struct Row {
    const char* in;
    bool valid;
  };
  for (const Row& r : std::vector<Row>{{"a-1", true}, {"_x", true}, {"-", true}, {"1a", false},
                                       {"a b", false}, {"", false}, {"\xC3\xA9", false}}) {
    EXPECT_EQ(IsValidName(r.in), r.valid) << r.in;
  }
  // The length 2 ends the check before the space at index 2.
  EXPECT_TRUE(IsValidName("ab cd", 2));
  EXPECT_FALSE(IsValidName(nullptr));

  struct NumRow {
    const char* in;
    int flag;
    bool numeric;
  };
  // A nonzero flag admits a leading minus and one point; with 0 only digits pass.
  for (const NumRow& r : std::vector<NumRow>{
           {"-1.5", 1, true}, {"1-2", 1, false}, {"1.2.3", 1, false}, {"", 1, false},
           {"-1", 0, false}, {"1.5", 0, false}, {"0042", 0, true}, {"12a", 1, false}}) {
    EXPECT_EQ(IsNumeric(r.in, -1, r.flag), r.numeric) << r.in << " flag " << r.flag;
  }
  EXPECT_TRUE(IsNumeric("12x", 2, 0));
  EXPECT_TRUE(IsNumeric("12", 50, 0));  // a length past the terminator stops there
  EXPECT_FALSE(IsNumeric(nullptr, -1, 1));

  EXPECT_TRUE(IsNotAlnum('-'));
  EXPECT_TRUE(IsNotAlnum('\xC3'));
  EXPECT_FALSE(IsNotAlnum('z'));
  EXPECT_FALSE(IsNotAlnum('7'));
}

TEST(ToRomanNumeral, UpperCaseNumeralsWithThousands) {
  struct Row {
    int n;
    const char* roman;
  };
  for (const Row& r : std::vector<Row>{
           {1, "I"}, {4, "IV"}, {9, "IX"}, {14, "XIV"}, {40, "XL"}, {90, "XC"}, {400, "CD"},
           {944, "CMXLIV"}, {999, "CMXCIX"}, {1000, "M"}, {1001, "MI"}, {1994, "MCMXCIV"},
           {3888, "MMMDCCCLXXXVIII"}, {3999, "MMMCMXCIX"}, {4000, "4000"},
           {2147483647, "2147483647"}, {0, ""}, {-5, ""}}) {
    // The old text shows that the rows expecting an empty result really clear the output.
    CString out("stale");
    ToRomanNumeral(r.n, out);
    EXPECT_EQ(out.str(), r.roman) << r.n;
  }
}

TEST(FormatThousands, GroupsOfThree) {
  struct Row {
    int n;
    const char* text;
  };
  // INT_MIN has no positive int counterpart, so its digits cannot come from a plain negation.
  for (const Row& r : std::vector<Row>{
           {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"},
           {1000005, "1,000,005"}, {999999999, "999,999,999"}, {INT_MAX, "2,147,483,647"},
           {-1234, "-1,234"}, {INT_MIN, "-2,147,483,648"}}) {
    CString out;
    FormatThousands(r.n, out);
    EXPECT_EQ(out.str(), r.text) << r.n;
  }
}
