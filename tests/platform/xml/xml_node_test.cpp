/*
 * Tests reading, querying and changing a tree through node handles. Most tests parse a short text,
 * walk it from documentElement() or an XPath selection, and check text(), which gives the plain
 * characters, and xml(), which gives the serialised form. Others build a tree from nodes the
 * document creates and appendChild puts in place. Handles keep the tree behind them alive, so a
 * node stays usable after its document is released or loaded anew. A null handle stands for
 * failure or absence and answers with empty values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/xml/xml_document.h"
#include "platform/xml/xml_node.h"

namespace {

XmlDocument Parse(const std::string& text, bool preserve = true) {
  XmlDocument doc = XmlDocument::Create();
  doc.setPreserveWhiteSpace(preserve);
  // A failed load is recorded but the document is still returned, as gtest's ASSERT macros cannot
  // be used in a function that returns a value. The white space setting comes first because it
  // acts on the parse.
  EXPECT_TRUE(doc.loadXML(text)) << doc.parseError().reason;
  return doc;
}

// The element r has six children: the predefined entities and the line break belong to one text
// node, and CR LF becomes a single LF when parsed. The character references in x:k put a real
// newline and tab in the value.
const char* kSample =
    "<!-- top --><r xmlns:x=\"urn:x\" id=\"7\" x:k=\"a&quot;&lt;&gt;&#10;&#9;\">"
    "caf\xC3\xA9 &lt;&amp;&gt; \r\n<x:c/><![CDATA[<z>]]><!--c--><?p d?><e>in</e></r>";

}  // namespace

// Later code compares with these strings: they fix the meaning of text and xml.
TEST(XmlNode, TextAndSerialisedFormGoldenStrings) {
  XmlDocument doc = Parse(kSample);
  XmlNode root = doc.documentElement();
  // Comments and processing instructions add nothing to the text of an element, though such a node
  // asked directly returns its content, as the table below shows.
  EXPECT_EQ(root.text(), "caf\xC3\xA9 <&> \n<z>in");
  EXPECT_EQ(root.xml(),
            "<r xmlns:x=\"urn:x\" id=\"7\" x:k=\"a&quot;&lt;&gt;&#10;&#9;\">caf\xC3\xA9 &lt;&amp;&gt; \n"
            "<x:c/><![CDATA[<z>]]><!--c--><?p d?><e>in</e></r>");
  EXPECT_EQ(doc.xml(), "<!-- top -->\n" + root.xml());
  EXPECT_EQ(doc.node().text(), root.text());

  struct Case { int index; DOMNodeType type; const char* name; const char* base; const char* text; const char* xml; };
  const std::vector<Case> cases = {
      {0, NODE_TEXT, "#text", "", "caf\xC3\xA9 <&> \n", "caf\xC3\xA9 &lt;&amp;&gt; \n"},
      {1, NODE_ELEMENT, "x:c", "c", "", "<x:c/>"},
      {2, NODE_CDATA_SECTION, "#cdata-section", "", "<z>", "<![CDATA[<z>]]>"},
      {3, NODE_COMMENT, "#comment", "", "c", "<!--c-->"},
      {4, NODE_PROCESSING_INSTRUCTION, "p", "p", "d", "<?p d?>"},
      {5, NODE_ELEMENT, "e", "e", "in", "<e>in</e>"},
  };
  XmlNodeList children = root.childNodes();
  ASSERT_EQ(children.length(), 6);
  for (const Case& c : cases) {
    XmlNode n = children.item(c.index);
    EXPECT_EQ(n.nodeType(), c.type) << c.index;
    EXPECT_EQ(n.nodeName(), c.name) << c.index;
    EXPECT_EQ(n.baseName(), c.base) << c.index;
    EXPECT_EQ(n.text(), c.text) << c.index;
    EXPECT_EQ(n.xml(), c.xml) << c.index;
  }
  EXPECT_EQ(children.item(1).namespaceURI(), "urn:x");
  EXPECT_EQ(children.item(1).prefix(), "x");
}

TEST(XmlNode, AttributesInOrderWithNamespaceDeclarationsFirst) {
  XmlDocument doc = Parse(kSample);
  XmlNodeList attributes = doc.documentElement().attributes();
  std::vector<std::string> names, bases, texts, forms;
  for (const XmlNode& a : attributes) {
    EXPECT_EQ(a.nodeType(), NODE_ATTRIBUTE);
    names.push_back(a.nodeName());
    bases.push_back(a.baseName());
    texts.push_back(a.text());
    forms.push_back(a.xml());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"xmlns:x", "id", "x:k"}));
  EXPECT_EQ(bases, (std::vector<std::string>{"x", "id", "k"}));
  EXPECT_EQ(texts, (std::vector<std::string>{"urn:x", "7", "a\"<>\n\t"}));
  // Newline and tab are written back as character references; written raw, they would turn into
  // spaces when the attribute is parsed again.
  EXPECT_EQ(forms, (std::vector<std::string>{"xmlns:x=\"urn:x\"", "id=\"7\"", "x:k=\"a&quot;&lt;&gt;&#10;&#9;\""}));
  EXPECT_EQ(attributes.getNamedItem("id").text(), "7");
  EXPECT_FALSE(attributes.getNamedItem("ID"));
  EXPECT_FALSE(attributes.item(3));
  EXPECT_EQ(doc.documentElement().firstChild().attributes().length(), 0);
}

// The visit hands out what the list of attribute handles holds, in its order.
TEST(XmlNode, VisitedAttributesMatchTheList) {
  XmlDocument doc = Parse(std::string("<w xmlns=\"urn:d\" xmlns:y=\"urn:y\">") + kSample +
                          "<e a=\"\" y:b=\"x&amp;y &#65;\" c=\"&lt;\"/><f/>text</w>");
  XmlNode top = doc.documentElement();
  // The children of w are the comment, r, e, f and a text node, so two steps from the first reach
  // e.
  XmlNode set = top.firstChild().nextSibling().nextSibling();
  ASSERT_TRUE(set.setAttribute("added", "v&w"));
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  // Visits w and then its children, but goes no deeper. That compares elements with and without
  // attributes, a comment and a text node.
  for (XmlNode n = top; n; n = n == top ? n.firstChild() : n.nextSibling()) {
    Pairs listed, visited;
    for (const XmlNode& a : n.attributes()) listed.emplace_back(a.nodeName(), a.text());
    n.visitAttributes([&](std::string_view name, std::string_view value) {
      visited.emplace_back(std::string(name), std::string(value));
    });
    EXPECT_EQ(visited, listed) << n.nodeName();
  }
  // Fixed values are checked as well, since two listings that agree could still both be wrong.
  // References are resolved: &#65; is A.
  Pairs expected{{"a", ""}, {"y:b", "x&y A"}, {"c", "<"}, {"added", "v&w"}};
  Pairs visited;
  set.visitAttributes([&](std::string_view name, std::string_view value) {
    visited.emplace_back(std::string(name), std::string(value));
  });
  EXPECT_EQ(visited, expected);
}

TEST(XmlNode, WhitespaceOnlyTextIsDroppedUnlessPreserved) {
  const char* text = "<a>\n  <b> x </b>\n  <c xml:space=\"preserve\"> </c></a>";
  // Preserved, the root holds white space, b, white space and c; otherwise b and c alone. The
  // blanks around x stay because that text is not all white space, and the one in c because of
  // xml:space, which gives " x " plus " ".
  EXPECT_EQ(Parse(text, true).documentElement().childNodes().length(), 4);
  XmlDocument dropped = Parse(text, false);
  EXPECT_EQ(dropped.documentElement().childNodes().length(), 2);
  EXPECT_EQ(dropped.documentElement().text(), " x  ");
}

TEST(XmlNode, InternalEntitiesStayReferencesWithTheirTextShown) {
  XmlDocument doc = Parse("<!DOCTYPE a [<!ENTITY e \"x&amp;y\">]><a>1&e;2</a>");
  EXPECT_EQ(doc.documentElement().text(), "1x&y2");
  EXPECT_EQ(doc.documentElement().xml(), "<a>1&e;2</a>");
  EXPECT_EQ(doc.documentElement().childNodes().item(1).nodeType(), NODE_ENTITY_REFERENCE);
  EXPECT_EQ(doc.node().firstChild().nodeType(), NODE_DOCUMENT_TYPE);
}

TEST(XmlNode, XPathSelectionWithPrefixesAndLang) {
  XmlDocument doc = Parse(
      "<s:env xmlns:s=\"urn:soap\"><s:body><m xml:lang=\"fr-CA\">Oui</m><m xml:lang=\"de\">Ja</m>"
      "<m>-</m></s:body></s:env>");
  EXPECT_FALSE(doc.selectSingleNode("//s:body"));  // no prefix bound yet
  // Matching goes by namespace URI, so p selects what the document itself writes with s. Either
  // kind of quote is accepted.
  ASSERT_TRUE(doc.setProperty("SelectionNamespaces", "xmlns:p='urn:soap' xmlns:q=\"urn:other\""));
  XmlNode body = doc.selectSingleNode("/p:env/p:body");
  ASSERT_TRUE(body);
  EXPECT_EQ(body.nodeName(), "s:body");
  // lang('fr') also matches the narrower fr-CA.
  EXPECT_EQ(body.selectSingleNode("m[lang('fr')]").text(), "Oui");
  auto all = body.selectNodes("m");
  ASSERT_TRUE(all);
  EXPECT_EQ(all->length(), 3);
  EXPECT_EQ(all->nextNode().text(), "Oui");
  EXPECT_EQ(all->nextNode().text(), "Ja");
  all->reset();
  EXPECT_EQ(all->nextNode().text(), "Oui");
  EXPECT_EQ(body.selectSingleNode("m/@xml:lang").text(), "fr-CA");
  EXPECT_EQ(doc.selectSingleNode("/").nodeType(), NODE_DOCUMENT);

  // A valid expression with no match gives an empty list, while a failed one gives no list. The
  // four that fail below are a syntax error, a result that is a number and not nodes, an unbound
  // prefix and an empty expression.
  auto none = body.selectNodes("nothing");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->length(), 0);
  for (const char* bad : {"m[", "count(m)", "bad:m", ""}) {
    EXPECT_FALSE(body.selectNodes(bad)) << bad;
    EXPECT_FALSE(body.selectSingleNode(bad)) << bad;
  }
  EXPECT_FALSE(doc.setProperty("SelectionNamespaces", "xmlns:p=urn"));
  EXPECT_FALSE(doc.setProperty("NoSuchProperty", "1"));
  EXPECT_TRUE(doc.setProperty("SelectionLanguage", "XPath"));
  // The refused value above has left the earlier setting in place.
  EXPECT_EQ(doc.getProperty("SelectionNamespaces"), "xmlns:p='urn:soap' xmlns:q=\"urn:other\"");
}

TEST(XmlNode, CreateAndAppendBuildsATree) {
  XmlDocument doc = XmlDocument::Create();
  XmlNode root = doc.createElement("root");
  ASSERT_TRUE(doc.appendChild(root));
  XmlNode item = doc.createElement("item");
  // Values go in as plain characters and are escaped when serialised, so a caller must not escape
  // them first.
  EXPECT_TRUE(item.setAttribute("name", "a\"&<b"));
  ASSERT_TRUE(root.appendChild(item));
  XmlNode first = doc.createTextNode("x < y");
  XmlNode second = doc.createTextNode(" & z");
  ASSERT_TRUE(item.appendChild(first));
  ASSERT_TRUE(item.appendChild(second));  // adjacent text nodes stay two nodes
  EXPECT_EQ(first.text(), "x < y");
  EXPECT_EQ(item.childNodes().length(), 2);
  root.appendChild(doc.createComment("note"));
  EXPECT_EQ(doc.xml(), "<root><item name=\"a&quot;&amp;&lt;b\">x &lt; y &amp; z</item><!--note--></root>");
  EXPECT_EQ(item.parentNode(), root);

  // Refused: a second document element, a cycle, a node of another document, a bad name.
  EXPECT_FALSE(doc.appendChild(doc.createElement("other")));
  EXPECT_FALSE(item.appendChild(root));
  EXPECT_FALSE(item.appendChild(item));
  XmlDocument other = XmlDocument::Create();
  EXPECT_FALSE(root.appendChild(other.createElement("x")));
  EXPECT_FALSE(doc.createElement("1bad"));
  EXPECT_FALSE(doc.appendChild(doc.createTextNode("loose")));

  // A node moves when appended again.
  root.appendChild(first);
  EXPECT_EQ(item.childNodes().length(), 1);
  EXPECT_EQ(root.lastChild(), first);
  doc.createElement("never-appended");  // freed with the document
}

TEST(XmlNode, HandlesKeepTheirTreeAlive) {
  XmlNode kept;
  {
    XmlDocument doc = Parse("<a><b>one</b></a>");
    kept = doc.selectSingleNode("//b");
    doc.loadXML("<c/>");  // the old tree lives on for the handle
    EXPECT_EQ(doc.documentElement().nodeName(), "c");
    // The result is 0 although kept still holds the old tree: a node handle is not counted here.
    EXPECT_EQ(doc.Release(), 0);
  }
  EXPECT_EQ(kept.text(), "one");
  EXPECT_EQ(kept.parentNode().nodeName(), "a");
  XmlNode copy = kept;
  // Two handles refer to the node; releasing one leaves 1 and makes that handle null, while copy
  // still works.
  EXPECT_EQ(kept.Release(), 1);
  EXPECT_FALSE(kept);
  EXPECT_EQ(copy.xml(), "<b>one</b>");
}

TEST(XmlNode, NullNodeAnswersEmptyValues) {
  XmlNode none;
  EXPECT_EQ(none.nodeType(), NODE_INVALID);
  EXPECT_EQ(none.nodeName(), "");
  EXPECT_EQ(none.text(), "");
  EXPECT_EQ(none.xml(), "");
  EXPECT_FALSE(none.firstChild());
  EXPECT_EQ(none.childNodes().length(), 0);
  EXPECT_FALSE(none.selectSingleNode("a"));
  EXPECT_FALSE(none.selectNodes("a"));
  EXPECT_FALSE(none.appendChild(none));
  // A default-constructed document is null too; it takes Create() to get one that can load.
  XmlDocument nodoc;
  EXPECT_FALSE(nodoc.loadXML("<a/>"));
  EXPECT_FALSE(nodoc.documentElement());
}

// A discarded node leaves its document with its subtree; nodes the document made go with it
// only when they are inside, and the rest are still freed with the document.
TEST(XmlNode, DiscardedNodesLeaveTheDocument) {
  XmlDocument doc = XmlDocument::Create();
  ASSERT_TRUE(doc.loadXML("<r><a><b/>t</a><c/></r>"));
  XmlNode a = doc.documentElement().firstChild();
  XmlNode made = doc.createElement("m");
  a.appendChild(made);
  XmlNode loose = doc.createElement("loose");
  // Takes b, the text and made along, and makes the handle a null. loose was never appended, so it
  // outlasts both this and the removal of the root.
  a.discard();
  EXPECT_FALSE(a);
  EXPECT_EQ(doc.documentElement().xml(), "<r><c/></r>");
  XmlNode root = doc.documentElement();
  root.discard();  // a document element may go too; the document itself stays
  EXPECT_FALSE(doc.documentElement());
  EXPECT_FALSE(loose.xml().empty());
}
