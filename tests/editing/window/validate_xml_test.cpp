// The HTML Tidy repair of markup that does not parse.
#include <gtest/gtest.h>

#include <string>

#include "editing/window/xhtml.h"
#include "tests/support/well_formed.h"

namespace {

std::string Repaired(const std::string& text, BOOL xmlInput = FALSE, const char* source = nullptr) {
  CXHTML view;
  CString out = text.c_str();
  EXPECT_EQ(view.ValidateXML(out, source, xmlInput), 1);
  return out.str();
}

// The text without the line breaks Tidy puts between blocks.
std::string Joined(std::string text) {
  std::string out;
  for (char c : text)
    if (c != '\n' && c != '\r') out += c;
  return out;
}

}  // namespace

TEST(ValidateXml, RepairsAFragmentIntoWellFormedXhtmlBodyContent) {
  std::string out = Repaired("<P>one<b>two<p>three<i>four</P><p></p><!-- note -->");
  EXPECT_WELL_FORMED(out);
  // Logical emphasis, empty paragraphs dropped, comments hidden, no body wrapper.
  EXPECT_EQ(Joined(out).find("<p>one<strong>two</strong></p>"), 0u) << out;
  EXPECT_NE(out.find("<em>four</em>"), std::string::npos) << out;
  EXPECT_EQ(out.find("<p></p>"), std::string::npos) << out;
  EXPECT_EQ(out.find("note"), std::string::npos) << out;
  EXPECT_EQ(out.find("<body"), std::string::npos) << out;
}

TEST(ValidateXml, KeepsTextAsUtf8AndDropsLocalFilePrefixesAndWordBlocks) {
  std::string out = Repaired(
      "<p>caf\xC3\xA9 \xE4\xB8\xAD &eacute;&copy; <img src='file:///C|/a.png'>"
      "<![if !supportLists]>1.<![endif]>x<?xml:namespace prefix = o ?></p>");
  // Character references come out as UTF-8, never as single Latin-1 bytes.
  EXPECT_NE(out.find("caf\xC3\xA9 \xE4\xB8\xAD \xC3\xA9\xC2\xA9"), std::string::npos) << out;
  EXPECT_EQ(out.find("file:///"), std::string::npos) << out;
  EXPECT_NE(out.find("C|/a.png"), std::string::npos) << out;
  EXPECT_EQ(out.find("<!["), std::string::npos) << out;
  EXPECT_EQ(out.find("<?"), std::string::npos) << out;
  EXPECT_NE(out.find("1.x"), std::string::npos) << out;
}

TEST(ValidateXml, APageWithABodyComesBackAsAPageAndXmlInputKeepsItsForm) {
  EXPECT_EQ(Joined(Repaired("<html><body><p>a<br></p></body></html>")),
            "<html><body><p>a<br /></p></body></html>");
  // XML input without a body is read inside html and body, which come off again.
  EXPECT_EQ(Joined(Repaired("<p>a</p><p>b", TRUE)), "<p>a</p><p>b</p>");
  EXPECT_EQ(Joined(Repaired("<html><body><p>a</p></body></html>", TRUE)),
            "<html><body><p>a</p></body></html>");
  // The source, when given, is what is repaired.
  EXPECT_EQ(Joined(Repaired("ignored", FALSE, "<p>src<i>x</p>")), "<p>src<em>x</em></p>");
}

TEST(ValidateXml, AnyTextGivesAnAnswerAndCDataStays) {
  for (const char* text : {"", "<", "&", "<<<>>>", "</p></p>", "<p a=\"\"\"\">x", "\xFF\xFE<b>"}) {
    std::string out = Repaired(text);
    (void)out;
  }
  EXPECT_NE(Repaired("<p>a</p><script><![CDATA[x<y]]></script>", TRUE).find("<![CDATA["),
            std::string::npos);
}
