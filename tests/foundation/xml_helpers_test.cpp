/*
 * Runs the XML helpers and the XSLT functions on small documents held in string literals and
 * checks results, error texts and what is left in the output arguments. Load gives a test a parsed
 * document to work on, while the tests of failures call LoadXMLDocument themselves to see its
 * return value and message. TempDir places the files that external references try to read, and
 * kEcho is a stylesheet that shows the source text and both parameters in the output of
 * TransformXML. No test leaves state that another one needs.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "foundation/xml_helpers.h"
#include "foundation/xml_transform.h"
#include "platform/collections.h"

namespace {

// Uses EXPECT because ASSERT macros return without a value and so cannot stand in a function that
// returns a document. After a failed parse the test goes on with the document as the load left it.
XmlDocument Load(const char* text) {
  XmlDocument doc;
  CString error;
  EXPECT_TRUE(LoadXMLDocument(doc, text, &error)) << error.GetString();
  return doc;
}

// An empty TMPDIR counts as unset; otherwise the file names built from it would start at the root
// folder.
std::string TempDir() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? dir : "/tmp";
}

// The output is the text of r, then css, then base, with bars between. Without parameters both are
// empty, so <r>body</r> gives "body||".
const char* kEcho =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:output method=\"text\"/><xsl:param name=\"css\"/><xsl:param name=\"base\"/>"
    "<xsl:template match=\"/\"><xsl:value-of select=\"r\"/>|<xsl:value-of select=\"$css\"/>|"
    "<xsl:value-of select=\"$base\"/></xsl:template></xsl:stylesheet>";

}  // namespace

TEST(LoadXMLDocument, LoadsEveryEncodingFromMemory) {
  // The expected text in UTF-8. Each case must come out as these bytes, whatever encoding it was
  // written in.
  const std::string cafe = "caf\xC3\xA9";
  // The last case is little-endian UTF-16 with its byte order mark. It holds zero bytes, so its
  // length must be given: 2 bytes for the mark and 2 for each of the 11 characters make 24.
  const std::string cases[] = {
      "\xEF\xBB\xBF<a>" + cafe + "</a>",
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><a>" + cafe + "</a>",
      "<?xml version='1.0' encoding='utf-8'?><a>" + cafe + "</a>",
      "<?xml version=\"1.0\" encoding=\"Utf-8\"?><a>" + cafe + "</a>",
      "<a>" + cafe + "</a>",
      "<?xml version='1.0' encoding='ISO-8859-1'?><a>caf\xE9</a>",  // the declaration is honoured
      std::string("\xFF\xFE<\0a\0>\0c\0a\0f\0\xE9\0<\0/\0a\0>\0", 24),
  };
  for (const std::string& text : cases) {
    XmlDocument doc;
    CString error;
    ASSERT_TRUE(LoadXMLDocument(doc, CString(text), &error)) << error.GetString();
    EXPECT_EQ(error, "");
    EXPECT_EQ(doc.documentElement().text(), cafe);
    // The load also sets the document up for its users: whitespace is kept, and selections are
    // XPath, where positions count from 1, as "//item[2]" in a later test expects.
    EXPECT_TRUE(doc.preserveWhiteSpace());
    EXPECT_EQ(doc.getProperty("SelectionLanguage"), "XPath");
  }
  // The children are a space, the b element and another space. Without the whitespace there would
  // be 1.
  XmlDocument doc = Load("<a> <b/> </a>");
  EXPECT_EQ(doc.documentElement().childNodes().length(), 3);  // whitespace kept
}

TEST(LoadXMLDocument, FailureGivesTheErrorTextAndAnEmptyDocument) {
  XmlDocument doc;
  // The old text shows that a failure replaces the message instead of adding to it, since the
  // message is compared from its first character below.
  CString error("stale");
  EXPECT_FALSE(LoadXMLDocument(doc, "<a><b></a>", &error));
  ASSERT_TRUE(doc);  // handed out also on failure
  EXPECT_FALSE(doc.documentElement());
  const std::string text = error.str();
  // A search backwards from position 0 can match only at the start, so this is a test for a
  // prefix.
  EXPECT_EQ(text.rfind("Incorrect XML<br />Reason: ", 0), 0u) << text;
  // Only the label of the position is compared, not the number after it.
  size_t line = text.find("<br />Line: 1<br />Position:");
  ASSERT_NE(line, std::string::npos) << text;
  // The message ends with the source text as it was given, markup unescaped.
  EXPECT_EQ(text.substr(text.size() - std::string("<br /><a><b></a>").size()), "<br /><a><b></a>");
  EXPECT_FALSE(LoadXMLDocument(doc, "<a/>x"));  // no error text wanted

  // Bad input: each fails with the same form of text and loads nothing from outside.
  std::string secret = TempDir() + "/qn_xml_helpers_secret.txt";
  { std::ofstream(secret) << "TOP-SECRET-CONTENT"; }
  // In turn: a byte that is not valid UTF-8, an entity that names a file, one that names a URL,
  // and nested entities. In the last, a stands for 10 characters and each further level for ten
  // times more, so h would grow to 100,000,000 from a few hundred bytes of input.
  const std::string bad[] = {
      "<a>caf\xE9</a>",
      "<!DOCTYPE a [<!ENTITY e SYSTEM \"file://" + secret + "\">]><a>&e;</a>",
      "<!DOCTYPE a [<!ENTITY e SYSTEM \"http://127.0.0.1:9/e\">]><a>&e;</a>",
      "<!DOCTYPE z [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
      "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
      "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">"
      "]><z>&h;</z>",
  };
  for (const std::string& text : bad) {
    CString message;
    EXPECT_FALSE(LoadXMLDocument(doc, CString(text), &message)) << text;
    EXPECT_EQ(message.str().rfind("Incorrect XML<br />Reason: ", 0), 0u) << message.GetString();
    EXPECT_EQ(message.Find("TOP-SECRET-CONTENT"), -1);
    // The same document object serves every round, and a failed load has to leave it without a
    // root.
    EXPECT_FALSE(doc.documentElement());
  }
  // The loop uses only EXPECT, which goes on after a failure, so the file is removed even when a
  // case fails.
  std::remove(secret.c_str());
}

TEST(XmlHelpers, SelectionAndNodeTexts) {
  // The attributes id and ID differ only in case and are two attributes in XML. The prefixed
  // element is there for the search by local name.
  XmlDocument doc = Load("<cfg><item id=\"1\" ID=\"2\"> one </item><item>two</item><x:n xmlns:x=\"u\"/></cfg>");
  XmlNode node;
  EXPECT_TRUE(SelectSingleNode(doc, "/cfg/item", node));
  EXPECT_EQ(node.text(), " one ");
  EXPECT_FALSE(SelectSingleNode(doc, "/cfg/none", node));
  // A miss also clears the node, which still held the item found before.
  EXPECT_FALSE(node);
  EXPECT_FALSE(SelectSingleNodeChecked(XmlNode(), "/cfg", node));
  EXPECT_FALSE(SelectSingleNodeChecked(doc, "/cfg[", node));

  XmlNodeList list;
  EXPECT_TRUE(SelectNodes(doc, "//item", list));
  EXPECT_EQ(list.length(), 2);
  // An empty result counts as success for a list, whereas the single-node functions return false
  // when nothing matches. A null parent or a malformed path is a failure for both.
  EXPECT_TRUE(SelectNodesChecked(doc, "//none", list));
  EXPECT_EQ(list.length(), 0);
  EXPECT_FALSE(SelectNodesChecked(XmlNode(), "//item", list));
  EXPECT_FALSE(SelectNodes(doc, "//item[", list));
  EXPECT_FALSE(SelectNodesChecked(doc, "//item[", list));  // no list: not a success
  EXPECT_EQ(list.length(), 0);

  XmlNode child;
  EXPECT_TRUE(FindXmlChildNode(doc.documentElement(), "n", child));  // the local name
  EXPECT_EQ(child.nodeName(), "x:n");
  // Names are compared with case, so "Item" does not find item, and the child found before is
  // cleared.
  EXPECT_FALSE(FindXmlChildNode(doc.documentElement(), "Item", child));
  EXPECT_FALSE(child);

  CString text("old");
  EXPECT_TRUE(GetXmlNodeText("//item[2]", text, doc));
  EXPECT_EQ(text, "two");
  // A miss empties the text, so "two" from the call before does not survive it.
  EXPECT_FALSE(GetXmlNodeText("//nothing", text, doc));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(GetXmlNodeText("//item", text, XmlNode()));

  CString name;
  // TRUE trims the text, so " one " becomes "one"; FALSE below keeps the spaces.
  GetNodeNameAndText(doc.selectSingleNode("//item"), name, text, TRUE);
  EXPECT_EQ(name, "item");
  EXPECT_EQ(text, "one");
  GetNodeNameAndText(doc.selectSingleNode("//item"), name, text, FALSE);
  EXPECT_EQ(text, " one ");

  CString value;
  XmlNode item = doc.selectSingleNode("//item");
  EXPECT_TRUE(GetNodeAttribute("ID", value, item));
  EXPECT_EQ(value, "2");
  EXPECT_TRUE(GetNodeAttribute("id", value, item));
  EXPECT_EQ(value, "1");
  EXPECT_FALSE(GetNodeAttribute("Id", value, item));
  EXPECT_FALSE(GetNodeAttribute("id", value, XmlNode()));
  EXPECT_FALSE(GetNodeAttribute("id", value, doc.selectSingleNode("//item[2]")));
  // The three failed lookups left the value alone, unlike GetXmlNodeText, which empties its text
  // on a miss.
  EXPECT_EQ(value, "1");

  // A second handle to the same node: releasing item empties that handle only, and this one stays
  // usable.
  XmlNode copy = item;
  EXPECT_EQ(ReleaseInterface(item), 2);  // the copy and the document still share the tree
  EXPECT_FALSE(item);
  EXPECT_TRUE(copy);
}

// The element loses its prefix, x:e becoming e, but the xmlns:x declaration stays among the
// attributes. Values are always put in double quotes, so the quotes inside the single-quoted q
// must turn into &quot; for the tag to parse again.
TEST(XmlHelpers, BuildStartTagWritesTheLocalNameAndEscapedValues) {
  XmlDocument doc = Load("<x:e xmlns:x=\"urn:x\" a=\"1\" q='say \"hi\" &amp; &lt;go&gt;'><c/></x:e>");
  CString tag;
  BuildStartTag(doc.documentElement(), tag);
  EXPECT_EQ(tag, "<e xmlns:x=\"urn:x\" a=\"1\" q=\"say &quot;hi&quot; &amp; &lt;go&gt;\">");
  XmlDocument reparsed = Load(tag + "</e>");
  EXPECT_EQ(reparsed.documentElement().attributes().getNamedItem("q").text(), "say \"hi\" & <go>");
  BuildStartTag(doc.selectSingleNode("//c"), tag);
  EXPECT_EQ(tag, "<c>");
  // A null node leaves the tag as it was, so it still holds the c element's tag.
  BuildStartTag(XmlNode(), tag);
  EXPECT_EQ(tag, "<c>");
}

// An XML parser turns a raw tab or line break in an attribute value into a space. Only character
// references bring the characters through a second parse, so the tag must be written with them.
TEST(XmlHelpers, BuildStartTagKeepsTabsAndLineBreaksOfValues) {
  XmlDocument doc = Load("<e v='a&#9;b&#10;c&#13;d'/>");
  CString tag;
  BuildStartTag(doc.documentElement(), tag);
  EXPECT_EQ(tag, "<e v=\"a&#9;b&#10;c&#13;d\">");
  XmlDocument reparsed = Load(tag + "</e>");
  EXPECT_EQ(reparsed.documentElement().attributes().getNamedItem("v").text(), "a\tb\nc\rd");
}

TEST(XmlHelpers, ReplacePrefixColons) {
  // The first colon of a tag or attribute name becomes a hyphen and later ones stay, so a:b:c
  // gives a-b:c. Attribute values, quoted or not, text, comments and the DOCTYPE keep their
  // colons. Line breaks between the parts of a tag do not matter.
  const struct { const char* in; const char* out; } cases[] = {
      {"<o:p class='a:b'></o:p>", "<o-p class='a:b'></o-p>"},
      {"<w:x w:val='1' xmlns:w='u'/>", "<w-x w-val='1' xmlns-w='u'/>"},
      {"<!-- a:b -->", "<!-- a:b -->"},
      {"x:y <b>x:y</b>", "x:y <b>x:y</b>"},
      {"<a:b:c>", "<a-b:c>"},
      {"<e a:b:c=\"v:w\" d=x:y>", "<e a-b:c=\"v:w\" d=x:y>"},
      {"<\n v:shape\r\n\to:spt=\"1\">", "<\n v-shape\r\n\to-spt=\"1\">"},
      {"<!DOCTYPE a:b><p>t:u</p>", "<!DOCTYPE a:b><p>t:u</p>"},
      {"", ""},
  };
  for (const auto& c : cases) {
    CString markup(c.in);
    ReplacePrefixColons(markup);
    EXPECT_EQ(markup, c.out) << c.in;
  }
}

TEST(TransformXML, RunsWithStringParameters) {
  CMapStringToString parameters;
  // The values hold both kinds of quotes and something that looks like an XPath call. They must
  // arrive as plain strings: an evaluated concat would show up as "xy".
  parameters.SetAt("css", "a { x: '1' } \"q\"");
  parameters.SetAt("base", "concat('x', 'y')");
  CString text("<r>body</r>"), error;
  ASSERT_TRUE(TransformXML(text, kEcho, error, &parameters)) << error.GetString();
  EXPECT_EQ(text, "body|a { x: '1' } \"q\"|concat('x', 'y')");

  // The 8 characters of <r>é</r> take 16 bytes and the mark 2, hence 18. The result replaces the
  // input and is UTF-8.
  CString utf16(std::string("\xFF\xFE<\0r\0>\0\xE9\0<\0/\0r\0>\0", 18));
  ASSERT_TRUE(TransformXML(utf16, kEcho, error)) << error.GetString();
  EXPECT_EQ(utf16, "\xC3\xA9||");
}

TEST(TransformXML, FailuresGiveTheirErrorTexts) {
  CString text("<r>body</r>"), error;
  EXPECT_FALSE(TransformXML(text, "<xsl:stylesheet", error));
  EXPECT_EQ(error.str().rfind("Failed to parse XSLT document<br />Reason: ", 0), 0u) << error.GetString();
  // The break after the line number is written <br> here, but <br /> in the text from
  // LoadXMLDocument.
  EXPECT_NE(error.Find("<br />Line: 1<br>Position:"), -1) << error.GetString();
  EXPECT_NE(error.Find("<br />Text:<xsl:stylesheet"), -1) << error.GetString();
  // The text is both input and output, and a failed call leaves the input in it.
  EXPECT_EQ(text, "<r>body</r>");

  CString badSource("<r>");
  EXPECT_FALSE(TransformXML(badSource, kEcho, error));
  EXPECT_EQ(error.str().rfind("Failed to parse XSLT document<br />Reason: ", 0), 0u);

  // A name with spaces is not a valid XML name. This failure gives one fixed text, without a
  // reason or a position.
  CMapStringToString badName;
  badName.SetAt("not a name", "v");
  EXPECT_FALSE(TransformXML(text, kEcho, error, &badName));
  EXPECT_EQ(error, "Exception occured in TransformXML");

  // Well-formed, but not a stylesheet: the root is not an xsl element and has no xsl:version
  // attribute.
  EXPECT_FALSE(TransformXML(text, "<plain/>", error));
  EXPECT_FALSE(error.IsEmpty());

  std::string secret = TempDir() + "/qn_transform_secret.xml";
  { std::ofstream(secret) << "<s>secret</s>"; }
  // If the file could be read, document() would copy its text into the o element. The whole
  // transform has to fail instead of giving an empty element.
  std::string reader =
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:template match=\"/\"><o><xsl:value-of select=\"document('" + secret + "')\"/></o>"
      "</xsl:template></xsl:stylesheet>";
  EXPECT_FALSE(TransformXML(text, reader, error));
  EXPECT_EQ(text, "<r>body</r>");
  EXPECT_EQ(error.Find("secret</s>"), -1);
  EXPECT_EQ(error.str().rfind("Failed to transform XML document<br />Reason: ", 0), 0u) << error.GetString();
  std::remove(secret.c_str());
}

TEST(FilterXMLByLanguage, KeepsTheLanguageAndDropsTheRest) {
  XmlDocument doc = Load(
      "<t><a xml:lang=\"fr\">Oui</a><a xml:lang=\"fr-CA\">Ouais</a><a xml:lang=\"de\">Ja<b>x</b></a>"
      "<a id=\"k\">Neutre</a><x:n xmlns:x=\"urn:x\"/></t>");
  XmlNode before = doc.documentElement();
  ASSERT_TRUE(FilterXMLByLanguage(doc, "fr"));
  // Asking for fr keeps fr-CA as well, keeps elements without a language, and drops the German one
  // with its content. The xml:lang attributes are gone from what remains.
  EXPECT_EQ(doc.documentElement().xml(),
            "<t><a>Oui</a><a>Ouais</a><a id=\"k\">Neutre</a><x:n xmlns:x=\"urn:x\"/></t>");
  // The filter puts a new tree into the document rather than editing the old one, so this handle
  // still sees all 5 children while the result has 4.
  EXPECT_EQ(before.childNodes().length(), 5);  // old handles keep the old tree

  // Text that internal entities stand for is kept.
  XmlDocument entities = Load("<!DOCTYPE t [<!ENTITY n \"Oui\">]><t><a xml:lang=\"fr\" title=\"&n;\">&n;!</a></t>");
  ASSERT_TRUE(FilterXMLByLanguage(entities, "fr"));
  EXPECT_EQ(entities.documentElement().xml(), "<t><a title=\"Oui\">Oui!</a></t>");

  // When the root itself is in another language nothing remains: the call returns false and the
  // document has no root.
  XmlDocument german = Load("<t xml:lang=\"de\"><a>Ja</a></t>");
  EXPECT_FALSE(FilterXMLByLanguage(german, "fr"));
  EXPECT_FALSE(german.documentElement());

  XmlDocument none;
  EXPECT_FALSE(FilterXMLByLanguage(none, "fr"));
}

// The language is compared as data and never becomes part of a stylesheet. Markup or quotes in it
// simply match no element, so only the neutral one is kept.
TEST(FilterXMLByLanguage, TheLanguageIsOnlyAValue) {
  const char* text = "<t><a xml:lang=\"en\">Yes</a><a>Free</a></t>";
  for (const char* hostile : {"fr')\"/><xsl:copy-of select=\"document('/etc/hostname')",
                              "</xsl:param><xsl:template match=\"/\">x</xsl:template>", "", "en"}) {
    // Parsed anew for each value, because the filter changes the document it is given.
    XmlDocument doc = Load(text);
    ASSERT_TRUE(FilterXMLByLanguage(doc, hostile)) << hostile;
    std::string expected = std::string(hostile) == "en" ? "<t><a>Yes</a><a>Free</a></t>" : "<t><a>Free</a></t>";
    EXPECT_EQ(doc.documentElement().xml(), expected) << hostile;
  }
}
