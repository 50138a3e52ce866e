/*
 * Runs markup text through the reference helpers, the tag search and the complete clean-up, and
 * compares the exact text that comes out. The helpers are called directly on strings; the clean-up
 * goes through a test document, whose control supplies the options, namespaces and inline element
 * names that steer it. Input with an html or body tag comes back as a whole page, other input as
 * bare content. Control settings last for the rest of a test, so a test that changes them must
 * reset them before a case that needs the defaults.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/document/document_cleanup.h"
#include "editing/markup/character_references.h"
#include "editing/markup/markup_pass_order.h"
#include "platform/xml/xml_document.h"
#include "tests/support/test_document.h"

namespace {

// Pairs a document and its control with the test framework. Each test gets a fresh pair, so
// options and load errors do not carry over from one test to the next.
class CleanUpMarkupTest : public ::testing::Test, public TestDocument {
 protected:
  // The text after the clean-up, and its answer.
  std::pair<std::string, BOOL> Clean(const char* markup, int flags) {
    // The clean-up rewrites its argument in place, so it works on a local copy and the caller gets
    // both the text and the answer.
    CString text(markup);
    BOOL parsed = window.document.CleanUpMarkup(text, flags);
    return {text.str(), parsed};
  }
};

// An XML document needs exactly one root element, so a fragment such as "<p>a</p><p>b</p>" must be
// wrapped in an element by the caller before it can pass.
bool IsWellFormed(const std::string& text) {
  XmlDocument doc = XmlDocument::Create();
  return doc.loadXML(text);
}

}  // namespace

TEST(CleanUpMarkupText, NamedEntitiesBecomeDecimalReferences) {
  // Replacement does not read its own output again: "&amp;lt;" becomes "&#38;lt;" and the "lt;"
  // behind it stays plain text. References that are already numeric, decimal or hexadecimal, stay
  // as written.
  EXPECT_EQ(ReplaceNamedEntities("<p>&amp;lt;&nbsp;&apos;&diams;&#169;&#xA9;</p>"),
            "<p>&#38;lt;&#160;&#39;&#9830;&#169;&#xA9;</p>");
  // Names are case-sensitive, so "&Nbsp;" is as unknown as "&bogus;". Unknown names, a lone
  // ampersand and "&;" pass through unchanged here.
  EXPECT_EQ(ReplaceNamedEntities("&yuml;&euro;&fnof;&thetasym;&Nbsp;&bogus; & x;&;"),
            "&#255;&#8364;&#402;&#977;&Nbsp;&bogus; & x;&;");
  // The preparation for the parser is stricter. The names XML itself defines stay, other known
  // names become numbers, and an unknown name is dropped, since the parser would refuse an
  // undeclared entity.
  EXPECT_EQ(PrepareReferencesForParse("&lt;&amp;&apos;&nbsp;&bogus;&Auml;"), "&lt;&amp;&apos;&#160;&#196;");
  // Comments and CDATA sections hold no references: their text stays as written.
  EXPECT_EQ(PrepareReferencesForParse("<!-- &bogus; &nbsp; -->&nbsp;<![CDATA[a&&b; &x; &nbsp;]]>&bogus;<!-- &x;"),
            "<!-- &bogus; &nbsp; -->&#160;<![CDATA[a&&b; &x; &nbsp;]]><!-- &x;");
  EXPECT_EQ(ReplaceNamedEntities("<script><![CDATA[s = '&nbsp;';]]></script>&nbsp;"),
            "<script><![CDATA[s = '&nbsp;';]]></script>&#160;");
  // Only the hard space is replaced here; "&copy;" keeps its name.
  EXPECT_EQ(ReplaceHardSpaceReferences("a&nbsp;b&copy;<!-- &nbsp; --><![CDATA[&nbsp;]]>&nbsp;"),
            "a&#160;b&copy;<!-- &nbsp; --><![CDATA[&nbsp;]]>&#160;");
  // 106, hexadecimal 61 and 118 give "jav", and the reference without a semicolon ends at the
  // first character that is no digit, so the "a" after it completes "java". Zero and the surrogate
  // D800 are no valid characters and stay as references.
  EXPECT_EQ(DecodeCharacterReferences("&#106;&#x61;&#118a&nbsp;&#0;&#xD800;&bogus;"),
            "jav" "a\xC2\xA0&#0;&#xD800;&bogus;");
}

TEST(CleanUpMarkupText, ContainsTagFindsStartTagsToTheEnd) {
  struct Case {
    const char* text;
    const char* name;
    int start;
    BOOL found;
  };
  // The start offset decides the last row: in "x<b>y<b>" a search from 3 is past the first tag at
  // 1 and finds the one at 5. In "x<b>y" an offset of 5 is the end of the text, so nothing is
  // found. The name must match as a whole, so "<bo>" is no "b", and an end tag does not count.
  for (const Case& c : std::vector<Case>{{"x<b>y", "b", 0, 1},
                                         {"< b>y", "b", 0, 1},
                                         {"abc", "b", 0, 0},
                                         {"x<b>y", "b", 5, 0},
                                         {"x<b>", "b", 0, 1},
                                         {"x</b>", "b", 0, 0},
                                         {"x<bo>", "b", 0, 0},
                                         {"<body class='k'>", "body", 0, 1},
                                         {"x<b>y<b>", "b", 3, 1}}) {
    EXPECT_EQ(ContainsTag(c.text, c.name, c.start), c.found) << c.text << " " << c.start;
  }
}

TEST_F(CleanUpMarkupTest, WrapsParsesAndWritesBack) {
  struct Case {
    const char* in;
    int flags;
    const char* out;
    BOOL parsed;
  };
  // The two rows with the same paragraph show what the flags take away: 2 removes style, class,
  // the event handler and the script, while 1 removes only the style and wraps the script's text
  // in a CDATA section. The javascript link differs in the same way, losing its href under 2 and
  // keeping it under 1.
  for (const Case& c : std::vector<Case>{
           {"<BODY>text</BODY>", 0, "<html><body>text</body></html>", 1},
           {"<p>x</p>", 0, "<p>x</p>", 1},
           {"<!DOCTYPE html><p>x</p>", 0, "<p>x</p>", 1},
           {"<p>x", 0, "<html><body><p>x</body></html>", 0},
           {"<p style=\"c\" class=\"k\" onclick=\"f()\">a<script>s</script></p>", 2, "<p>a</p>", 1},
           {"<p style=\"c\" class=\"k\" onclick=\"f()\">a<script>s</script></p>", 1,
            "<p class=\"k\" onclick=\"f()\">a<script><![CDATA[s]]></script></p>", 1},
           {"<p>a&nbsp;b&copy;</p>", 0, "<p>a\xC2\xA0" "b\xC2\xA9</p>", 1},
           // a body start tag with attributes is the body: no second body around it
           {"<body class=\"x\"><p>a</p></body>", 0, "<html><body class=\"x\"><p>a</p></body></html>", 1},
           {"<BODY\tclass=\"x\" >a</BODY >", 0, "<html><body class=\"x\">a</body></html>", 1},
           // any XML blank may follow the tag names
           {"<HTML><BODY\r\n  class=\"k\">x</BODY></HTML>", 0, "<html><body class=\"k\">x</body></html>", 1},
           {"<HTML\n><BODY\n>x</BODY\r\n></HTML\t>", 0, "<html><body>x</body></html>", 1},
           // a byte-order mark before a fragment or a page is no content
           {"\xEF\xBB\xBF<p>x</p>", 0, "<p>x</p>", 1},
           {"\xEF\xBB\xBF<html><body><p>x</p></body></html>", 0, "<html><body><p>x</p></body></html>", 1},
           // the html start tag is found wherever it stands
           {"<HTML><BODY>x</BODY></HTML>", 0, "<html><body>x</body></html>", 1},
           // html attributes come back escaped
           {"<html title=\"a&amp;b&lt;&quot;\"><body>x</body></html>", 0,
            "<html title=\"a&amp;b&lt;&quot;\"><body>x</body></html>", 1},
           // definition lists and comments come through the structural passes
           {"<dl><dt>a</dt><dd>b</dd></dl><!--c-->", 1, "<dl><dt>a</dt><dd>b</dd></dl><!-- c -->", 1},
           {"<a href=\"javascript:alert(1)\" title=\"t\">x</a>", 2, "<a title=\"t\">x</a>", 1},
           {"<a href=\"javascript:alert(1)\">x</a>", 1, "<a href=\"javascript:alert(1)\">x</a>", 1},
       }) {
    auto [text, parsed] = Clean(c.in, c.flags);
    EXPECT_EQ(parsed, c.parsed) << c.in;
    // A refused text is not compared, so the output given in the unclosed "<p>x" row is not
    // checked; only its answer is.
    if (c.parsed) EXPECT_EQ(text, c.out) << c.in;
    // A page already has its single root in html, while bare content may have several top-level
    // nodes and gets a wrapper first.
    if (c.parsed) EXPECT_TRUE(IsWellFormed(text.rfind("<html", 0) == 0 ? text : "<x>" + text + "</x>")) << text;
  }
}

TEST_F(CleanUpMarkupTest, OnlyBodyAndHtmlTagsAreRewritten) {
  // HEAD and TITLE keep their capitals, and their end tags do too, so the pairs still match for
  // the case-sensitive parser.
  auto [text, parsed] = Clean("<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>x</BODY></HTML>", 0);
  EXPECT_TRUE(parsed);
  EXPECT_EQ(text, "<html><HEAD><TITLE>t</TITLE></HEAD><body>x</body></html>");
  // The author's words and attribute values keep their case, and so do comments and CDATA
  // sections, whatever tags they hold.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"<html><body><p>Use CSS / HTML / JS</p><a href=\"/HTML/guide.htm\">g</a></body></html>",
       "<html><body><p>Use CSS / HTML / JS</p><a href=\"/HTML/guide.htm\">g</a></body></html>"},
      {"<HTML><BODY><p>a / HTML&gt; b <a title=\"/ Body \">c</a></p></BODY></HTML>",
       "<html><body><p>a / HTML&gt; b <a title=\"/ Body \">c</a></p></body></html>"},
      {"<!-- <HTML> <BODY> --><p>x</p>", "<!-- <HTML> <BODY> --><p>x</p>"},
      {"<p>x<script><![CDATA[s = '</HTML>';]]></script></p>",
       "<p>x<script><![CDATA[s = '</HTML>';]]></script></p>"},
      {"<BODY><script>//<![CDATA[\nt = '</HTML></BODY>';\n//]]></script><!-- <BODY> --></BODY>",
       "<html><body><script>//<![CDATA[\r\nt = '</HTML></BODY>';\r\n//]]></script><!-- <BODY> --></body></html>"},
  };
  // In the last row the line feeds inside the script come back as carriage return plus line feed;
  // the rest of the script text is unchanged.
  for (const Case& c : cases) {
    auto [cleaned, ok] = Clean(c.in, 0);
    EXPECT_TRUE(ok) << c.in;
    EXPECT_EQ(cleaned, c.out) << c.in;
  }
}

TEST_F(CleanUpMarkupTest, OptionsAndTheControlsListsDecide) {
  // The declarations show only on the html start tag of a whole page. The fragment has no such
  // tag, so its result is the same as without them.
  control.Namespaces = "xmlns:v=\"urn:v\"";
  auto [wrapped, ok] = Clean("<p>x</p>", 0);
  EXPECT_TRUE(ok);
  EXPECT_EQ(wrapped, "<p>x</p>");
  // The v: prefix is bound by the declaration from the control, which must appear in the output
  // for the page to be valid on its own.
  auto [whole, okWhole] = Clean("<body><v:shape>x</v:shape></body>", 0);
  EXPECT_TRUE(okWhole);
  EXPECT_EQ(whole, "<html xmlns:v=\"urn:v\"><body><v:shape>x</v:shape></body></html>");
  control.Namespaces = "";

  // Flag 8 unwraps custom elements only when Options allow it.
  EXPECT_EQ(Clean("<x>a</x><y><p>b</p></y><z>c</z>", 8).first, "<x>a</x><y><p>b</p></y><z>c</z>");
  control.Options = cleanup_options::kUnwrapCustomElements;
  control.SetCustomInlineElements("z");
  // The three elements take three paths: x holds only text and is unwrapped, y holds a paragraph
  // and becomes a div, and z stays because it is listed as a custom inline element.
  EXPECT_EQ(Clean("<x>a</x><y><p>b</p></y><z>c</z>", 8).first, "a<div><p>b</p></div><z>c</z>");
  // Flags 9 is 8 and 1 together; the comment survives, with a blank added on either side of its
  // text.
  EXPECT_EQ(Clean("<p>a<!--keep--></p>", 9).first, "<p>a<!-- keep --></p>");

  const char* cell = "<table><tr><td align=\"left\" id=\"i\">x</td></tr></table>";
  control.Options = cleanup_options::kStripAlignAndId;
  EXPECT_EQ(Clean(cell, 1).first, "<table><tr><td>x</td></tr></table>");
  // The same cell under the same flag now keeps both attributes, which shows that the option
  // removes them and not the flag.
  control.Options = 0;
  EXPECT_EQ(Clean(cell, 1).first, "<table><tr><td align=\"left\" id=\"i\">x</td></tr></table>");
}

TEST_F(CleanUpMarkupTest, BadInputIsRefusedOrRepairedNeverLost) {
  // Ten thousand nested elements put the depth of the parser and of the passes after it to the
  // test.
  std::string deep;
  for (int i = 0; i < 10000; ++i) deep += "<b>";
  deep += "x";
  for (int i = 0; i < 10000; ++i) deep += "</b>";
  std::string hugeAttribute = "<p title=\"" + std::string(1 << 20, 'a') + "\">x</p>";
  for (const std::string& markup : std::vector<std::string>{
           "<p><b>x</p></b>", "<p>a & b</p>", "<p>&unknown; x</p>", deep,
           "<!DOCTYPE x [<!ENTITY e \"v\">]><p>&e;</p>", hugeAttribute, "<p>x<?pi y?></p>", ""}) {
    CString text(markup);
    BOOL parsed = window.document.CleanUpMarkup(text, 2);
    // Either answer is accepted for these inputs. What is required is that the call returns and
    // that accepted text is well formed inside a wrapper.
    if (parsed) EXPECT_TRUE(IsWellFormed("<x>" + text.str() + "</x>")) << markup.substr(0, 40);
  }
  // A second body's content joins the first instead of being dropped.
  CString bodies("<html><body><p>a</p></body><body><p>b</p></body></html>");
  EXPECT_TRUE(window.document.CleanUpMarkup(bodies, 0));
  EXPECT_EQ(bodies.str(), "<html><body><p>a</p><p>b</p></body></html>");
  CString kept("<p>&unknown; x</p>");
  EXPECT_TRUE(window.document.CleanUpMarkup(kept, 0));
  // The unknown reference disappears, but the blank after it stays, so the paragraph starts with a
  // space.
  EXPECT_EQ(kept.str(), "<p> x</p>");
  // A NUL byte refuses the text with a reason; nothing after it is cut away unseen.
  CString nul(std::string("<p>before</p>\0<p>after</p>", 27));
  EXPECT_FALSE(window.document.CleanUpMarkup(nul, 0));
  EXPECT_NE(window.document.loadError.str().find("NUL character"), std::string::npos);
  // The refused text must still hold what follows the NUL, so the string is handled by its length
  // and not as a C string.
  EXPECT_NE(nul.str().find("after"), std::string::npos);
  CString fine("<p>x</p>");
  EXPECT_TRUE(window.document.CleanUpMarkup(fine, 0));
  // The same document was refused just before, so an empty message shows that a successful
  // clean-up clears the old error.
  EXPECT_EQ(window.document.loadError, "");
  CString big(hugeAttribute);
  EXPECT_TRUE(window.document.CleanUpMarkup(big, 0));
  // The attribute value is 1 << 20 = 1048576 characters long and must come back complete, without
  // a cut at some buffer size.
  EXPECT_EQ(big.str(), hugeAttribute);
}
