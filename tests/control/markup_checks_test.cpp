// The stray-ampersand repair and the validation of source text.
#include "control/markup_checks.h"

#include <gtest/gtest.h>

#include <string>

// The repair rewrites its argument in place and answers 1 only when the text parses in the end.
// The rows also pin three side effects. An ampersand that starts a complete reference such as
// &#x42; is left as it is, a document type is taken out even when there is nothing to escape, and
// a text that still fails keeps the escapes already made: "<p>a & b<p>" answers 0 but comes back
// with &amp; in it.
TEST(StrayAmpersands, EachIsEscapedWhereTheParserPointsAndValidReferencesStay) {
  struct Case {
    const char* text;
    int answer;
    const char* repaired;
  } cases[] = {
      {"<p>Tom &Jerry x</p>", 1, "<p>Tom &amp;Jerry x</p>"},
      {"<p>a &b c &d e</p>", 1, "<p>a &amp;b c &amp;d e</p>"},
      {"<p>\xC3\xA0\xC3\xA0 &x y</p>", 1, "<p>\xC3\xA0\xC3\xA0 &amp;x y</p>"},
      {"<p>Tom & Jerry</p>", 1, "<p>Tom &amp; Jerry</p>"},
      {"<p>&lt;b&gt; & &#65; &#x42; &amp;</p>", 1, "<p>&lt;b&gt; &amp; &#65; &#x42; &amp;</p>"},
      {"<p>&lt;x &y</p>", 1, "<p>&lt;x &amp;y</p>"},
      {"<p>a</p><p>b & c</p>", 1, "<p>a</p><p>b &amp; c</p>"},
      {"<a href='?a=1&b=2'>x</a>", 1, "<a href='?a=1&amp;b=2'>x</a>"},
      {"<!DOCTYPE html><p>x</p>", 1, "<p>x</p>"},
      {"<p>unclosed", 0, "<p>unclosed"},
      {"<p>a & b<p>", 0, "<p>a &amp; b<p>"},
      {"", 1, ""},
  };
  for (const Case& c : cases) {
    // Each row works on its own copy, because the call changes the string it is given.
    CString text = c.text;
    EXPECT_EQ(EscapeStrayAmpersands(text), c.answer) << c.text;
    EXPECT_EQ(text, c.repaired) << c.text;
  }
}

// The ampersand is mended first, then the mismatched end tag still stops the parser. The answer is
// 0 while the text keeps its one escape, so a caller who wants the original after a failure has to
// hold a copy.
TEST(StrayAmpersands, AnErrorTheRepairCannotMendIsNoSuccess) {
  CString text = "<p>&x</q>";
  EXPECT_EQ(EscapeStrayAmpersands(text), 0);
  EXPECT_EQ(text, "<p>&amp;x</q>");
}

// Comments and CDATA sections hold ampersands as plain characters, so an escape there would change
// the content. In attribute values and in text they are escaped. Something that only looks like a
// reference, such as &#; or &#12a; or &1;, counts as stray too.
TEST(StrayAmpersands, WhereAnAmpersandIsLiteralItStays) {
  struct Case {
    const char* text;
    const char* repaired;
  } cases[] = {
      {"<!-- a & b --><p>x &y</p>", "<!-- a & b --><p>x &amp;y</p>"},
      {"<p><![CDATA[a & b]]> & </p>", "<p><![CDATA[a & b]]> &amp; </p>"},
      {"<?xml version='1.0'?><p>&#;</p>", "<?xml version='1.0'?><p>&amp;#;</p>"},
      {"<p title=\"x & 'y'\" class='a&b'>q</p>", "<p title=\"x &amp; 'y'\" class='a&amp;b'>q</p>"},
      {"<p>&#x;&#12a;&1;</p>", "<p>&amp;#x;&amp;#12a;&amp;1;</p>"},
  };
  for (const Case& c : cases) {
    CString text = c.text;
    EXPECT_EQ(EscapeStrayAmpersands(text), 1) << c.text;
    EXPECT_EQ(text, c.repaired) << c.text;
  }
}

TEST(StrayAmpersands, ManyAmpersandsEndInBoundedRounds) {
  std::string many = "<p>";
  for (int i = 0; i < 2000; ++i) many += "a & ";
  many += "</p>";
  CString text = many.c_str();
  EXPECT_EQ(EscapeStrayAmpersands(text), 1);
  // An escaped ampersand is followed by "amp;", so "& " can only be found where one of the 2000
  // was left out.
  EXPECT_EQ(text.str().find("& "), std::string::npos);
}

TEST(SourceCheck, SeveralTopElementsAreValidContent) {
  EXPECT_TRUE(CheckSourceText("<p>a</p><p>b</p>").wellFormed);
  EXPECT_TRUE(CheckSourceText("text only").wellFormed);
}

TEST(SourceCheck, AnErrorIsToldInTheUsersOwnText) {
  const SourceCheck check = CheckSourceText("<p>a");
  EXPECT_FALSE(check.wellFormed);
  EXPECT_EQ(check.source, "<p>a");
  EXPECT_EQ(check.line, 1);
  // Find gives -1 for a text that is absent, so this string must not show up in the reason the
  // user reads.
  EXPECT_EQ(check.reason.Find("AdDedBlS12Bs"), -1);
  EXPECT_FALSE(check.reason.IsEmpty());
  // The column on the wrapped line less the temporary root's start tag.
  EXPECT_GT(check.position, 0);
  const std::string report = check.Report().str();
  // A rfind that may only match at position 0 is a starts-with test, and it doesn't scan the whole
  // report.
  EXPECT_EQ(report.rfind("XML error - \nError Reason: ", 0), 0u) << report;
  EXPECT_NE(report.find("\nSource: <p>a\nError Line:1\nError Position:"), std::string::npos) << report;

  // With the error on the second line, source holds that line alone and line counts from 1 within
  // the user's text.
  const SourceCheck second = CheckSourceText("<p>a</p>\n<p>b</q>");
  EXPECT_FALSE(second.wellFormed);
  EXPECT_EQ(second.line, 2);
  EXPECT_EQ(second.source, "<p>b</q>");
}
