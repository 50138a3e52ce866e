/*
 * Runs the text helpers over tables of input and expected output: escaping and unescaping, tag and
 * comment removal, trimming, and repair of invalid UTF-8. Most helpers change their argument in
 * place; those working on raw C strings get a writable copy, either from OnCopy or from a local
 * buffer. Many rows hold incomplete input, such as an unclosed tag or a cut-off sequence, where
 * the text mostly has to stay as it was. Numeric options choose a side or a variant, and their
 * meaning differs from helper to helper.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/text_helpers.h"
#include "platform/text_encoding.h"

namespace {

struct Case {
  const char* in;
  const char* out;
};

// Runs an in-place C-string helper on a private copy.
template <typename F>
std::string OnCopy(const char* text, F f) {
  // The terminator is copied too, because the helper and the returned string both rely on it.
  std::vector<char> buf(text, text + std::strlen(text) + 1);
  f(buf.data());
  return buf.data();
}

}  // namespace

TEST(XmlEscapeText, EscapesMarkupAndOptionallyRunsOfSpaces) {
  // With option 1 the first space of a run stays and the others become &#160;, so three spaces
  // give one space and two references. Single spaces stay as they are, even at the ends.
  struct Row {
    const char* in;
    int option;
    const char* out;
  };
  for (const Row& r : std::vector<Row>{
           {"a   b", 1, "a &#160;&#160;b"},
           {"a   b", 0, "a   b"},
           {"\"<&>'", 0, "&quot;&lt;&amp;&gt;'"},
           {" x  y ", 1, " x &#160;y "},
           {"plain \xC3\xA9", 1, "plain \xC3\xA9"},
           {"a\x01\t\n\r\x1F", 0, "a\xEF\xBF\xBD\t\n\r\xEF\xBF\xBD"},  // XML holds no other C0
           {"", 1, ""},
       }) {
    CString s(r.in);
    XmlEscapeText(s, r.option);
    EXPECT_EQ(s.str(), r.out) << r.in;
  }
}

TEST(EscapeQuotes, FlagChoosesTheQuote) {
  CString s("say \"it's\"");
  // 1 escapes double quotes and 0 apostrophes. The second call leaves the "&" of the first result
  // alone, so the calls can follow each other.
  EscapeQuotes(s, 1);
  EXPECT_EQ(s.str(), "say &#34;it's&#34;");
  EscapeQuotes(s, 0);
  EXPECT_EQ(s.str(), "say &#34;it&#39;s&#34;");
}

TEST(RemoveUnknownEntities, DeletesNamedReferencesButKeepsXmlOnes) {
  // What goes is the stretch from "&" to a nearby ";", whatever stands between them, as "a & b; c"
  // shows. Numeric references such as &#160; stay, and so does an "&" without a ";".
  for (const Case& c : std::vector<Case>{
           {"x&nbsp;y&amp;z&#160;", "xy&amp;z&#160;"},
           {"&lt;&gt;&quot;&apos;", "&lt;&gt;&quot;&apos;"},  // predefined entities all stay
           {"it&apos;s", "it&apos;s"},
           {"&ltx;", "&ltx;"},                                 // begins with a kept name
           {"&copy;&copy;&eacute;", ""},                       // rescanned at the same place
           {"a & b; c", "a  c"},
           {"a &  fifteen chars; b", "a &  fifteen chars; b"}, // ";" too far away
           {"tail &", "tail &"},
       }) {
    CString s(c.in);
    RemoveUnknownEntities(s, 1);
    EXPECT_EQ(s.str(), c.out) << c.in;
  }
  CString off("x&nbsp;y");
  // With the flag at 0 the text is left alone.
  RemoveUnknownEntities(off, 0);
  EXPECT_EQ(off.str(), "x&nbsp;y");
}

TEST(UnescapeBackslashes, DecodesEscapes) {
  // Two hex digits make one byte, so \41 becomes "A"; \n, \r and \t become control characters, and
  // before another character the backslash just disappears. Since escapes can produce arbitrary
  // bytes, validity is repaired on the decoded text: \C3\A9 must be seen as a pair before single
  // bytes are converted.
  for (const Case& c : std::vector<Case>{
           {"a\\41\\nb\\\\", "aA\nb\\"},
           {"end\\", "end"},        // a trailing backslash is dropped
           {"\\4z", "z"},           // a single digit is lost
           {"\\r\\t\\q", "\r\tq"},
           {"\\4", ""},
           {"\\C3\\A9", "\xC3\xA9"},  // decoded bytes forming UTF-8 stay
           {"\\E9t\\E9", "\xC3\xA9t\xC3\xA9"},  // a lone byte is taken as Windows-1252
           {"\\93q\\94", "\xE2\x80\x9Cq\xE2\x80\x9D"},
       }) {
    CString s(c.in);
    UnescapeBackslashes(s);
    EXPECT_EQ(s.str(), c.out) << c.in;
    EXPECT_TRUE(IsValidUtf8(s.str())) << c.in;
  }
}

TEST(MakeValidUtf8, KeepsValidSequencesAndMapsStrayBytes) {
  EXPECT_EQ(MakeValidUtf8("a\xC3\xA9\xF0\x9F\x98\x80"), "a\xC3\xA9\xF0\x9F\x98\x80");
  // 0x80 is the euro sign in Windows-1252; 0x81 has no character there and becomes U+0081.
  EXPECT_EQ(MakeValidUtf8("\x80\x81\xFF"), "\xE2\x82\xAC\xC2\x81\xC3\xBF");
  EXPECT_EQ(MakeValidUtf8("\xC3"), "\xC3\x83");  // a truncated sequence
}

TEST(Unquote, DropsOneQuoteAtEachEnd) {
  // The two quotes need not match. A lone quote is removed once, and of three quotes the middle
  // one stays.
  for (const Case& c : std::vector<Case>{
           {"\"a b'", "a b"}, {"'x'", "x"}, {"x\"", "x"}, {"\"", ""}, {"''", ""}, {"", ""},
           {"\"\"\"", "\""}}) {
    EXPECT_EQ(OnCopy(c.in, Unquote), c.out) << c.in;
  }
  Unquote(nullptr);
}

TEST(StripOuterTag, RemovesFirstLastOrBothTags) {
  // Mode 0 removes the first and the last tag, 1 the first, 2 the last, and 3 nothing. In "<p>x<"
  // the final "<" is not closed, so "<p>" counts as the last tag and goes.
  struct Row {
    const char* in;
    int mode;
    const char* out;
  };
  for (const Row& r : std::vector<Row>{
           {"<p>text</p>", 0, "text"},
           {"<p>text</p>", 1, "text</p>"},
           {"<p>text</p>", 2, "<p>text"},
           {"a<b>c", 1, "ac"},
           {"no tags", 0, "no tags"},
           {"a>b", 1, "a>b"},
           {"<p>x<", 2, "x<"},
           {"<p>text</p>", 3, "<p>text</p>"},
       }) {
    CString s(r.in);
    StripOuterTag(s, r.mode);
    EXPECT_EQ(s.str(), r.out) << r.in << " mode " << r.mode;
  }
}

TEST(RemoveOpeningTag, RemovesTheFirstDeclarationOfTheName) {
  // Blanks may stand between "<" and the name and go with the tag, while text before the "<"
  // stays. A null or empty name removes nothing.
  struct Row {
    const char* in;
    const char* name;
    const char* out;
  };
  for (const Row& r : std::vector<Row>{
           {"  <!DOCTYPE html>x", "!DOCTYPE", "  x"},
           {"< \n head id=\"a\">b", "head", "b"},
           {"head<head>", "head", "head<head>"},    // only the first occurrence is tried
           {"x head>", "head", "x head>"},          // no "<" before it
           {"<head <b>", "head", "<head <b>"},      // a "<" before the ">"
           {"<head", "head", "<head"},
           {"<p>", "", "<p>"},
       }) {
    CString s(r.in);
    RemoveOpeningTag(s, r.name);
    EXPECT_EQ(s.str(), r.out) << r.in;
  }
  CString s("<p>");
  RemoveOpeningTag(s, nullptr);
  EXPECT_EQ(s.str(), "<p>");
}

TEST(RemoveMarkedBlocks, RemovesBlocksWithoutNesting) {
  struct Row {
    const char* in;
    const char* exempt;
    const char* out;
  };
  for (const Row& r : std::vector<Row>{
           {"/* a /* b */ c */", nullptr, " c */"},
           {"a/* x */b/* y */c", nullptr, "abc"},
           {"a /* open", nullptr, "a /* open"},
           {"/*! keep */x/* drop */", "!", "/*! keep */x"},
           {"a//* x */* y */b", nullptr, "ab"},  // a marker that forms across the cut
           {"/**/", nullptr, ""},
       }) {
    std::vector<char> buf(r.in, r.in + std::strlen(r.in) + 1);
    // Passing -1 makes the function measure the text itself; the result is the length after the
    // removal.
    int len = RemoveMarkedBlocks(buf.data(), "/*", "*/", r.exempt, -1);
    EXPECT_EQ(std::string(buf.data()), r.out) << r.in;
    EXPECT_EQ(len, static_cast<int>(std::strlen(r.out))) << r.in;
  }
}

TEST(RemoveMarkedBlocks, NeutralResults) {
  char text[] = "a<?x?>b";
  EXPECT_EQ(RemoveMarkedBlocks(nullptr, "<?", "?>", nullptr), 0);
  EXPECT_EQ(RemoveMarkedBlocks(text, nullptr, "?>", nullptr), 0);
  EXPECT_EQ(RemoveMarkedBlocks(text, "<?", "?>", nullptr, 0), 0);
  EXPECT_EQ(RemoveMarkedBlocks(text, "", "", nullptr), 7);  // empty markers match nothing
  // A length shorter than the text limits the work to that prefix.
  EXPECT_EQ(RemoveMarkedBlocks(text, "<?", "?>", nullptr, 4), 4);
  EXPECT_STREQ(text, "a<?x");
  char whole[] = "a<?x?>b";
  // A length beyond the terminator is limited to the real text.
  EXPECT_EQ(RemoveMarkedBlocks(whole, "<?", "?>", nullptr, 100), 2);
  EXPECT_STREQ(whole, "ab");
}

TEST(ExtractBetween, SkipsEndMarkersInsideQuotes) {
  // The result is the index of the start marker, 4 after "red ", and the extracted text keeps its
  // quotes. On failure the result is -1 and the output is emptied, so no earlier value remains.
  struct Row {
    const char* in;
    int index;
    const char* out;
  };
  for (const Row& r : std::vector<Row>{
           {"red url(\"a(1).png\") no-repeat", 4, "\"a(1).png\""},
           {"url('x)y')", 0, "'x)y'"},
           {"url(plain)", 0, "plain"},
           {"url(\"open)", -1, ""},   // an unclosed quote hides the rest
           {"none", -1, ""},
       }) {
    CString out("stale");
    EXPECT_EQ(ExtractBetween(CString(r.in), out, "url(", ")"), r.index) << r.in;
    EXPECT_EQ(out.str(), r.out) << r.in;
  }
  CString out("stale");
  EXPECT_EQ(ExtractBetween(CString("url(x)"), out, nullptr, ")"), -1);
  EXPECT_TRUE(out.IsEmpty());
}

TEST(IsCoreAttribute, KnowsTheCoreNamesInAnyCase) {
  for (const char* name : {"id", "TITLE", "xml:lang", "Dir", "onclick", "onKeyUp", "onmouseout"})
    EXPECT_TRUE(IsCoreAttribute(name)) << name;
  // Names must match as a whole: "i" and "idx" are not "id".
  for (const char* name : {"class", "style", "i", "", "idx"}) EXPECT_FALSE(IsCoreAttribute(name));
  EXPECT_FALSE(IsCoreAttribute(nullptr));
  EXPECT_FALSE(IsCoreAttribute(std::string(2000, 'a').c_str()));
}

TEST(CopyAttributeMap, ReplacesTheDestination) {
  CMapStringToString source;
  source.SetAt("Href", "A.html");
  source.SetAt("ID", "x");
  CMapStringToString dest;
  dest.SetAt("old", "1");
  // Option 1 stores the names in lower case and drops the old entries first; option 0 keeps the
  // names as written.
  CopyAttributeMap(dest, source, 1);
  EXPECT_EQ(dest.GetCount(), 2);
  CString v;
  EXPECT_TRUE(dest.Lookup("href", v));
  EXPECT_EQ(v.str(), "A.html");  // values keep their case
  CopyAttributeMap(dest, source, 0);
  EXPECT_TRUE(dest.Lookup("Href", v));
  // Emptying the destination before reading the source would lose the entries here.
  CopyAttributeMap(source, source, 1);  // the map copied onto itself keeps its entries
  EXPECT_TRUE(source.Lookup("id", v));
  EXPECT_EQ(source.GetCount(), 2);
}

TEST(LineBreaks, TrimAndRemove) {
  // Side -1 trims the start, 1 the end and 0 both. Tabs go together with line breaks, but trimming
  // stops at a space.
  struct Row {
    const char* in;
    int side;
    const char* out;
  };
  for (const Row& r : std::vector<Row>{
           {"\r\n\t a \t\r\n", 0, " a "},
           {"\r\n a\n", -1, " a\n"},
           {"\r\n a\n", 1, "\r\n a"},
           {"\n\n", 0, ""},
       }) {
    CString s(r.in);
    TrimLineBreaks(s, r.side);
    EXPECT_EQ(s.str(), r.out) << r.side;
  }
  CString s("a\r\nb\tc d");
  // Works on the whole text and puts nothing in place of what it removes, so "a" and "b" are
  // joined.
  RemoveLineBreaks(s);
  EXPECT_EQ(s.str(), "abc d");
}

TEST(LineBreaks, CollapseWhitespaceRunsKeepsOneSpaceARun) {
  // Line breaks and spaces together form a run that becomes one space, but a run of line breaks at
  // either end disappears.
  struct Row {
    const char* in;
    const char* out;
  };
  for (const Row& r : std::vector<Row>{
           {"a\n\n  b", "a b"},
           {"\nab\n", "ab"},
           {"a  b", "a b"},
           {"\r\n\n\r", ""},
           {" a ", " a "},  // spaces at the ends collapse but stay
           {"", ""},
           {"a\tb\r\n c", "a\tb c"},  // a tab is no part of a run
       }) {
    CString s(r.in);
    CollapseWhitespaceRuns(s);
    EXPECT_EQ(s.str(), r.out) << r.in;
  }
}

TEST(TrimSpaces, TrimsOnlySpacesOnOneSide) {
  // 1 trims the start and 0 the end. A tab is not a space: it stops the trimming and stays.
  EXPECT_EQ(OnCopy("  a \t ", [](char* t) { TrimSpaces(t, 1); }), "a \t ");
  EXPECT_EQ(OnCopy("  a \t ", [](char* t) { TrimSpaces(t, 0); }), "  a \t");
  EXPECT_EQ(OnCopy("   ", [](char* t) { TrimSpaces(t, 1); }), "");
  EXPECT_EQ(OnCopy("   ", [](char* t) { TrimSpaces(t, 2); }), "");
  TrimSpaces(nullptr, 1);
}

TEST(HasUpperCase, AsciiLettersOnly) {
  EXPECT_TRUE(HasUpperCase("abC"));
  EXPECT_FALSE(HasUpperCase("abc \xC3\x89"));  // É is not an ASCII capital
  EXPECT_FALSE(HasUpperCase(nullptr));
}

TEST(ReorderBidiText, ReversesWholeCharacters) {
  CString s("a\xD7\xA9\xF0\x9F\x98\x80" "b");  // a, shin, emoji, b
  ReorderBidiText(s, 0);
  EXPECT_EQ(s.str(), "a\xD7\xA9\xF0\x9F\x98\x80" "b");
  // The order of characters is reversed while the bytes inside each one keep theirs; a plain byte
  // reversal would give invalid UTF-8. Option 0 changes nothing.
  ReorderBidiText(s, 1);
  EXPECT_EQ(s.str(), "b\xF0\x9F\x98\x80\xD7\xA9" "a");
  EXPECT_TRUE(IsValidUtf8(s.str()));
  CString raw("x\xE9y");  // a stray byte moves as one unit
  ReorderBidiText(raw, 1);
  EXPECT_EQ(raw.str(), "y\xE9x");
}
