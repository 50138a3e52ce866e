/*
 * Checks how a service's reply is read: which node holds the result, which prefix then selects
 * inside it, what a fault says and how its elements are walked. The namespace tests go through
 * Tie, which parses a literal answer and runs SetSoapNamespaces on it, keeping document, node and
 * prefix together for the assertions. The fault and walk tests work on a parsed document directly.
 */
#include "net/soap/soap_answer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/xml/xml_document.h"

namespace {

constexpr char kNs[] = "http://www.quillnote.org/2004/web-services";
constexpr char kEnv11[] = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr char kEnv12[] = "http://www.w3.org/2003/05/soap-envelope";

// EXPECT_TRUE is used because ASSERT_TRUE returns without a value and so cannot stand in a
// function that returns one. After a parse failure the test therefore goes on with the document as
// it is.
XmlDocument Load(const std::string& text) {
  XmlDocument document = XmlDocument::Create();
  EXPECT_TRUE(document.loadXML(text)) << text;
  return document;
}

struct Tied {
  XmlDocument document;
  XmlNode node;
  CString prefix;
};

// Node and prefix start empty and are filled in place by SetSoapNamespaces, so what a test finds
// in them was set by that call.
Tied Tie(const std::string& text) {
  Tied t{Load(text), XmlNode(), CString()};
  SetSoapNamespaces(t.document, t.node, t.prefix);
  return t;
}

TEST(SoapNamespaces, ReadAnswersThroughWhateverPrefixTheServiceUsed) {
  // The first answer declares ns1 for the service and that prefix is kept. The other two use a
  // default namespace, which XPath cannot select without a prefix, so "quillnote:" is bound
  // instead; a default envelope namespace gets "env" in the same way.
  struct Case {
    std::string answer;
    std::string prefix;
    std::string envelopeDeclaration;  // what SelectionNamespaces binds besides the service
  } cases[] = {
      {std::string("<s:Envelope xmlns:s='") + kEnv11 + "'><s:Body><ns1:r xmlns:ns1='" + kNs +
           "'><ns1:name>N</ns1:name></ns1:r></s:Body></s:Envelope>",
       "ns1:", std::string("xmlns:s='") + kEnv11 + "'"},
      {std::string("<soap:Envelope xmlns:soap='") + kEnv11 + "'><soap:Body><r xmlns='" + kNs +
           "'><name>N</name></r></soap:Body></soap:Envelope>",
       "quillnote:", std::string("xmlns:soap='") + kEnv11 + "'"},
      {std::string("<Envelope xmlns='") + kEnv12 + "'><Body><r xmlns='" + kNs +
           "'><name>N</name></r></Body></Envelope>",
       "quillnote:", std::string("xmlns:env='") + kEnv12 + "'"},
  };
  for (const Case& c : cases) {
    Tied t = Tie(c.answer);
    ASSERT_TRUE(t.node) << c.answer;
    EXPECT_EQ(t.node.baseName(), "r");
    EXPECT_EQ(t.prefix, c.prefix.c_str());
    // The stored prefix ends in a colon that a declaration must not have, so "ns1:" is cut to
    // "ns1" here. The comparison is exact: service binding first, one blank, then the envelope's.
    EXPECT_EQ(t.document.getProperty("SelectionNamespaces"),
              "xmlns:" + c.prefix.substr(0, c.prefix.size() - 1) + "='" + kNs + "' " +
                  c.envelopeDeclaration);
    EXPECT_EQ(t.document.selectSingleNode("//" + c.prefix + "name").text(), "N");
  }
}

TEST(SoapNamespaces, AnAnswerWithoutEnvelopeStillBindsTheServicePrefix) {
  Tied t = Tie(std::string("<r xmlns='") + kNs + "'><name>N</name></r>");
  ASSERT_TRUE(t.node);
  EXPECT_EQ(t.prefix, "quillnote:");
  EXPECT_EQ(t.document.selectSingleNode("//quillnote:name").text(), "N");
}

TEST(SoapNamespaces, AnAnswerOfAnotherNamespaceHasNoNode) {
  Tied t = Tie(std::string("<soap:Envelope xmlns:soap='") + kEnv11 +
               "'><soap:Body><r xmlns='urn:other'/></soap:Body></soap:Envelope>");
  // The body does have a child, but of a foreign namespace, so callers can tell such an answer by
  // the empty node.
  EXPECT_FALSE(t.node);
  EXPECT_TRUE(t.prefix.IsEmpty());
}

TEST(SoapFault, ReadsQualifiedFaultNames) {
  struct Case {
    std::string answer;
    // Both stay empty when nothing is read. The first case has blanks around its faultcode and
    // expects none, so the code is trimmed.
    std::string code, text;
  } cases[] = {
      {std::string("<soap:Envelope xmlns:soap='") + kEnv11 +
           "'><soap:Body><soap:Fault><faultcode> soap:Server </faultcode>"
           "<faultstring>No such library</faultstring></soap:Fault></soap:Body></soap:Envelope>",
       "soap:Server", "No such library"},
      {std::string("<soap:Envelope xmlns:soap='") + kEnv12 +
           "'><soap:Body><soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code>"
           "<soap:Reason><soap:Text>Down</soap:Text></soap:Reason></soap:Fault></soap:Body>"
           "</soap:Envelope>",
       "soap:Receiver", "Down"},
      // Another prefix is not read: the services of the field use "soap".
      {std::string("<env:Envelope xmlns:env='") + kEnv12 +
           "'><env:Body><env:Fault><env:Code><env:Value>env:Receiver</env:Value></env:Code>"
           "<env:Reason><env:Text>Down</env:Text></env:Reason></env:Fault></env:Body>"
           "</env:Envelope>",
       "", ""},
      // A later match replaces an earlier one.
      {"<a><faultstring>first</faultstring><faultstring>second</faultstring></a>", "", "second"},
  };
  for (const Case& c : cases) {
    CString code, text;
    GetSoapFault(Load(c.answer), code, text);
    EXPECT_EQ(code, c.code.c_str()) << c.answer;
    EXPECT_EQ(text, c.text.c_str()) << c.answer;
  }
}

TEST(SoapAnswerWalk, VisitsElementsInDocumentOrderWithoutEnteringOtherNodes) {
  XmlDocument document =
      Load("<a>t<b><c/><!--x--></b><?p d?><d><e>u</e></d></a>");
  std::string names;
  for (XmlNode e = document.documentElement(); e; e = NextElement(e)) names += e.nodeName();
  EXPECT_EQ(names, "abcde");
  XmlNode b = document.selectSingleNode("//b");
  names.clear();
  // The second argument bounds the walk: from b it yields c and ends, where the unbounded walk
  // above goes on to d. Starting with NextElement leaves b itself out.
  for (XmlNode e = NextElement(b, b); e; e = NextElement(e, b)) names += e.nodeName();
  EXPECT_EQ(names, "c");
}

}  // namespace
