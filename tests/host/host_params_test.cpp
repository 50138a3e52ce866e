// The host's PARAM file: an object tag's PARAM list or name=value lines, junk told and skipped.
#include "host/host_params.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Puts names, values, order and count into one string, so a single comparison covers them all.
std::string Listed(const HostParams& parsed) {
  std::string out;
  for (const HostParam& p : parsed.params) out += "[" + p.name + "=" + p.value + "]";
  return out;
}

}  // namespace

// The first equals sign splits a line, so later ones belong to the value. Spaces around the name
// are dropped but those of the value stay: "  Lang = de" gives Lang and " de". Comments and blank
// lines give no warning but count in the line numbers.
TEST(HostParams, NameValueLines) {
  const HostParams parsed = ParseHostParams(
      "# a comment\n"
      "CSS=p { color: red }\r\n"
      "\n"
      "  Lang = de\n"
      "Value=<p>a=b</p>\n"
      "no equals sign here\n"
      "=empty name\n"
      "Empty=\n");
  EXPECT_EQ(Listed(parsed), "[CSS=p { color: red }][Lang= de][Value=<p>a=b</p>][Empty=]");
  ASSERT_EQ(parsed.warnings.size(), 2u);
  EXPECT_EQ(parsed.warnings[0], "line 6: not a name=value line");
  EXPECT_EQ(parsed.warnings[1], "line 7: not a name=value line");
}

// Tag and attribute names match in either case, with double, single or no quotes around values.
// Known references are decoded, é to two UTF-8 bytes, and an unknown one stays as written.
TEST(HostParams, AnObjectTagsParamList) {
  const HostParams parsed = ParseHostParams(
      "<object type='application/x-quillnote'>\n"
      "  <PARAM NAME=\"Lang\" VALUE=\"fr\">\n"
      "  <param name='Value' value='&lt;p&gt;&amp;&#233;&#x41;&unknown;&lt;/p&gt;'/>\n"
      "  <param value='nameless'>\n"
      "  <param name=Options value=2>\n"
      "  <params>not one</params>\n"
      "</object>\n");
  EXPECT_EQ(Listed(parsed), "[Lang=fr][Value=<p>&\xC3\xA9" "A&unknown;</p>][Options=2]");
  ASSERT_EQ(parsed.warnings.size(), 1u);
  EXPECT_EQ(parsed.warnings[0], "line 4: a PARAM without a name");
}

// 200,000 unclosed tags make 1.4 million characters; searching to the end again for each would
// take very long. The explicit length 6 keeps the zero byte in the last line's name.
TEST(HostParams, JunkGivesWarningsNeverAHang) {
  std::string junk;
  for (int i = 0; i < 200000; ++i) junk += "<paramX";
  EXPECT_TRUE(ParseHostParams(junk).params.empty());
  std::string lines(1 << 20, 'x');
  const HostParams parsed = ParseHostParams(lines + "\n" + std::string("\0\x01\xff=v\n", 6));
  EXPECT_EQ(parsed.warnings.size(), 1u);
  ASSERT_EQ(parsed.params.size(), 1u);
  EXPECT_EQ(parsed.params[0].value, "v");
}

// The file name goes and the slash before it stays. Other special characters are encoded byte by
// byte, so é becomes %C3%A9.
TEST(HostParams, AFilesFolderIsItsBase) {
  EXPECT_EQ(FolderUrlOf("/home/a/page.html"), "file:///home/a/");
  EXPECT_EQ(FolderUrlOf("/a b/%x/\xC3\xA9#?/p.html"), "file:///a%20b/%25x/%C3%A9%23%3F/");
  EXPECT_EQ(FolderUrlOf("/p.html"), "file:///");
}
