/*
 * Checks the helpers that encode, decode, split and join URLs and file paths. Those that edit one
 * string in place share the ExpectEach table runner; the others have tables of their own.
 * ResolveUrl is the largest part: it drops the last segment of the base path, applies the
 * reference and then removes dot segments. Outputs often start as "stale" or another leftover
 * value, which shows that results replace old content and that failures clear it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/str_buf.h"
#include "foundation/url_helpers.h"
#include "platform/text_encoding.h"

namespace {

// Holds std::string rather than C strings, so that a row can contain a zero byte.
struct Case {
  std::string in;
  std::string out;
};

void ExpectEach(void (*f)(CString&), const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    CString s(c.in);
    f(s);
    EXPECT_EQ(s.str(), c.out) << c.in;
  }
}

}  // namespace

TEST(UrlEncode, EncodesUtf8Bytes) {
  // Letters, digits, "-", "_", "." and both slashes stay; the other bytes shown become upper-case
  // escapes. The "é" is encoded byte by byte, as %C3%A9.
  ExpectEach(UrlEncode, {
                            {"a b&c/\xC3\xA9", "a%20b%26c/%C3%A9"},
                            {"A-z.0_9/\\", "A-z.0_9/\\"},
                            {"?=%~", "%3F%3D%25%7E"},
                            {std::string("\0\n", 2), "%00%0A"},
                        });
}

TEST(UrlEncodeSpaces, EncodesSpacesControlsAndHighBytes) {
  // Delimiters such as "?", "=" and "#" stay, so this works on a complete URL, where UrlEncode
  // would break its structure. Encoding CR and LF keeps the result on one line.
  ExpectEach(UrlEncodeSpaces, {
                                  {"a b\xE9", "a%20b%E9"},
                                  {"/p?q=\xC3\xA9#f", "/p?q=%C3%A9#f"},
                                  {"x\r\nHost: evil", "x%0D%0AHost:%20evil"},
                                  {"\t\x7F", "%09%7F"},
                                  {"%20", "%20"},  // an existing escape is left alone
                              });
}

TEST(UrlDecode, DecodesEscapesToValidUtf8) {
  // An unfinished escape disappears together with the character that breaks it: "%4zq" leaves "q".
  // A "+" is not turned into a space.
  ExpectEach(UrlDecode, {
                            {"a%20b%4", "a b"},
                            {"%4zq", "q"},
                            {"%%41", "A"},             // a new "%" drops the unfinished one
                            {"%C3%A9", "\xC3\xA9"},
                            {"caf%E9", "caf\xC3\xA9"},  // Windows-1252 for a lone byte
                            {"%80", "\xE2\x82\xAC"},
                            {"100%", "100"},
                            {"a+b", "a+b"},
                        });
  // Neither these bytes nor any pair of them form a valid sequence, yet the result must be valid.
  CString s("%FF%FE%C3");
  UrlDecode(s);
  EXPECT_TRUE(IsValidUtf8(s.str()));
}

TEST(AppendUrlParam, ChoosesTheSeparator) {
  CString url("u?x=1");
  // A "?" already in the URL means "&" comes first, otherwise "?". Name and value are both
  // encoded, so an "&" in the name cannot split the parameter.
  AppendUrlParam(url, "n", "a b");
  EXPECT_EQ(url.str(), "u?x=1&n=a%20b");
  CString bare("http://h/p");
  AppendUrlParam(bare, "k&", "\xC3\xA9");
  EXPECT_EQ(bare.str(), "http://h/p?k%26=%C3%A9");
  // Null counts as empty text, but the separator and "=" are still added.
  AppendUrlParam(bare, nullptr, nullptr);
  EXPECT_EQ(bare.str(), "http://h/p?k%26=%C3%A9&=");
}

TEST(EnsureTrailingSlash, OnlyForNonEmptyText) {
  ExpectEach(EnsureTrailingSlash, {{"http://h/a", "http://h/a/"}, {"a/", "a/"}, {"", ""}});
}

TEST(SplitPath, FolderKeepsTheSeparator) {
  // Folder and file joined give the path again. Both slash kinds separate, and without one the
  // whole path is the file name.
  struct Row {
    const char* path;
    const char* folder;
    const char* file;
  };
  for (const Row& r : std::vector<Row>{{"/a/b/c.txt", "/a/b/", "c.txt"},
                                       {"a\\b\\c", "a\\b\\", "c"},
                                       {"dir/", "dir/", ""},
                                       {"name", "", "name"},
                                       {"", "", ""}}) {
    CString folder("x"), file("y");
    SplitPath(r.path, &folder, &file);
    EXPECT_EQ(folder.str(), r.folder) << r.path;
    EXPECT_EQ(file.str(), r.file) << r.path;
  }
  CString file("y");
  // An output passed as null is skipped.
  SplitPath("a/b", nullptr, &file);
  EXPECT_EQ(file.str(), "b");
  SplitPath(nullptr, nullptr, &file);
  EXPECT_TRUE(file.IsEmpty());
}

TEST(GetFileExtension, TextAfterTheLastDotOfTheName) {
  // A dot in a folder name is no extension, so "a.b/c" gives nothing; only the part after the last
  // separator counts.
  for (const Case& c : std::vector<Case>{{"a/b.c.png", "png"},
                                         {"a.b/c", ""},
                                         {"a.b\\c", ""},
                                         {"noext", ""},
                                         {"trail.", ""}}) {
    CString ext("stale");
    GetFileExtension(c.in.c_str(), ext);
    EXPECT_EQ(ext.str(), c.out) << c.in;
  }
  CString ext("stale");
  GetFileExtension(nullptr, ext);
  EXPECT_TRUE(ext.IsEmpty());
}

TEST(SanitizeFileName, RemovesReservedAndControlCharacters) {
  // The test for usable names comes after the removal: "/../" first becomes ".." and is then
  // refused. A refused name is emptied, while "..." is accepted.
  struct Row {
    std::string in;
    bool usable;
    std::string out;
  };
  for (const Row& r : std::vector<Row>{
           {"a\"*/:<>?\\|b.txt", true, "ab.txt"},
           {"line\r\nbreak\x01\x1F.png", true, "linebreak.png"},
           {std::string("n\0ul", 4), true, "nul"},
           {"caf\xC3\xA9 .txt", true, "caf\xC3\xA9 .txt"},
           {"", false, ""},
           {".", false, ""},
           {"..", false, ""},
           {"/../", false, ""},
           {"?*", false, ""},
           {"...", true, "..."},
       }) {
    CString s(r.in);
    EXPECT_EQ(SanitizeFileName(s), r.usable) << r.in;
    EXPECT_EQ(s.str(), r.out) << r.in;
  }
}

TEST(ResolveUrl, ResolvesReferencesAgainstTheBase) {
  // For "../d.png" against /a/b/c.html, "c.html" is dropped, ".." removes "b", and /a/d.png
  // remains. A ".." beyond the root stays in the result, as in /../../x. The base's parameters
  // start at its first ";", so ";w" replaces "v=1/b" as a whole. Dots inside a query are not path
  // segments.
  struct Row {
    const char* base;
    const char* ref;
    const char* out;
  };
  for (const Row& r : std::vector<Row>{
           {"proto://h/a/b/c.html", "../d.png", "proto://h/a/d.png"},
           {"proto://h/a/b/", "./x/", "proto://h/a/b/x/"},
           {"proto://h/a/b", "/r", "proto://h/r"},
           {"proto://h/a", "//g/x", "proto://g/x"},
           {"proto://h/p?q=1", "?z", "proto://h/p?z"},
           {"proto://h/a", "../../x", "proto://h/../../x"},
           {"mailto:x", "y", "mailto:xy"},
           {"proto://h/a", "other:z", "other:z"},           // absolute references stay
           {"", "rel/x", "rel/x"},
           {"proto://h/a", "", "proto://h/a"},
           {"folder/", "x.png", "folder/x.png"},              // a base without scheme
           {"proto://", "x", "proto://x"},                    // nothing after "//"
           {"proto://h", "x", "proto://h/x"},                 // a host without path
           {"proto://h/a/b#top", "#s", "proto://h/a/b#s"},
           {"proto://h/a;v=1/b", ";w", "proto://h/a;w"},
           {"proto://h/a/b/c", "x?y=../z", "proto://h/a/b/x?y=../z"},  // kept as it is
           {"proto://h/a/b/c", "./../.././d", "proto://h/d"},
           {"proto://h/a//b/", "../x", "proto://h/a//x"},     // an empty segment stays
           {"proto://h/a/b/", "..", "proto://h/a/"},
           {"proto://h/a/b/", ".", "proto://h/a/b/"},
           {"proto://h/\xC3\xA9/", "\xC3\xA9t\xC3\xA9.png", "proto://h/\xC3\xA9/\xC3\xA9t\xC3\xA9.png"},
       }) {
    StrBuf out("stale");
    EXPECT_EQ(ResolveUrl(r.base, r.ref, out), 1) << r.base << " + " << r.ref;
    EXPECT_STREQ(out.GetBuffer(), r.out) << r.base << " + " << r.ref;
  }
}

TEST(ResolveUrl, NullArgumentsAndLongInput) {
  StrBuf out("stale");
  EXPECT_EQ(ResolveUrl(nullptr, "x", out), 0);
  EXPECT_TRUE(out.IsEmpty());
  // Filled again, so that the next check shows that the second failure clears it as well.
  out = "stale";
  EXPECT_EQ(ResolveUrl("proto://h/", nullptr, out), 0);
  EXPECT_TRUE(out.IsEmpty());

  // Hosts, paths and segments far beyond any fixed buffer.
  std::string host(5000, 'h');
  std::string segment(20000, 's');
  std::string base = "proto://" + host + "/" + segment + "/" + segment + "/f";
  // "f" is dropped and ".." removes the second long segment, which leaves host, first segment and
  // "x".
  ASSERT_EQ(ResolveUrl(base.c_str(), "../x", out), 1);
  EXPECT_EQ(std::string(out.GetBuffer()), "proto://" + host + "/" + segment + "/x");
}

TEST(ResolveUrlBstr, GivesTheResultAsUtf16) {
  Bstr out(u"stale");
  EXPECT_EQ(ResolveUrlBstr("proto://h/\xC3\xA9/b", "c", out), 1);
  // "é" must arrive as one UTF-16 unit, not as its two UTF-8 bytes.
  EXPECT_EQ(out.wide(), u"proto://h/\u00E9/c");
  EXPECT_EQ(ResolveUrlBstr("proto://h/", nullptr, out), 0);
  EXPECT_TRUE(out.IsEmpty());
}
