/*
 * Tests compiling a stylesheet and running it over a document, along with what a stylesheet may
 * not reach. The usual path is Transform(): it wraps the given rules in kHead and an end tag,
 * compiles them with setStylesheet, makes a processor, sets parameters and input, runs it and
 * returns an Outcome. That order matters, because a template without a compiled stylesheet gives a
 * null processor and a processor without input fails. Other tests use the classes directly or call
 * transformNode, which compiles and runs in one call.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/xml/xml_document.h"
#include "platform/xml/xsl_template.h"
#include "tests/support/loopback_listener.h"

namespace {

// The root element is left open, so whoever uses this has to append its end tag.
const char* kHead =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">";

XmlDocument Parse(const std::string& text) {
  XmlDocument doc = XmlDocument::Create();
  doc.setPreserveWhiteSpace(true);
  EXPECT_TRUE(doc.loadXML(text)) << doc.parseError().reason;
  return doc;
}

// Holds the result of either stage: when compiling fails, ok is false, output is empty and error
// comes from setStylesheet; otherwise all three come from the processor.
struct Outcome {
  bool ok;
  std::string output;
  std::string error;
};

Outcome Transform(const std::string& body, const std::string& source = "<r>x</r>",
              const std::vector<std::pair<std::string, std::string>>& parameters = {}) {
  XslTemplate xslt = XslTemplate::Create();
  std::string error;
  if (!xslt.setStylesheet(Parse(kHead + body + "</xsl:stylesheet>"), &error)) return {false, "", error};
  XslProcessor processor = xslt.createProcessor();
  for (const auto& [name, value] : parameters) EXPECT_TRUE(processor.addParameter(name, value, ""));
  processor.setInput(Parse(source));
  bool ok = processor.transform();
  return {ok, processor.output(), processor.error()};
}

std::string TempDir() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? dir : "/tmp";
}

}  // namespace

TEST(XslTemplate, TransformsWithOutputAsTheStylesheetAsks) {
  Outcome text = Transform("<xsl:output method=\"text\"/><xsl:template match=\"/\">[<xsl:value-of select=\"r\"/>]"
                       "</xsl:template>");
  ASSERT_TRUE(text.ok) << text.error;
  EXPECT_EQ(text.output, "[x]");

  // Whatever encoding xsl:output names, the text handed out is UTF-8.
  Outcome xml = Transform("<xsl:output method=\"xml\" encoding=\"ISO-8859-1\" omit-xml-declaration=\"yes\"/>"
                      "<xsl:template match=\"/\"><o><xsl:value-of select=\"r\"/></o></xsl:template>",
                      "<r>caf\xC3\xA9</r>");
  ASSERT_TRUE(xml.ok) << xml.error;
  // The requested encoding would give the single byte E9; the result holds C3 A9 instead. XML
  // output ends with a newline, which the text method above does not add.
  EXPECT_EQ(xml.output, "<o>caf\xC3\xA9</o>\n");
}

TEST(XslTemplate, ParametersAreStringsNeverExpressions) {
  const std::string body =
      "<xsl:output method=\"text\"/><xsl:param name=\"p\" select=\"'default'\"/>"
      "<xsl:template match=\"/\"><xsl:value-of select=\"$p\"/></xsl:template>";
  EXPECT_EQ(Transform(body).output, "default");
  // Each value would yield something else, or fail, if it were evaluated: 1+1 would print 2. The
  // one with both kinds of quotes cannot be written as a single XPath 1.0 literal, so putting
  // quotes around a value would not be enough.
  for (const std::string value : {"1+1", "count(//*)", "it's \"quoted\"", "document('/etc/hostname')",
                                  "'); exsl:document('x", ""}) {
    Outcome run = Transform(body, "<r/>", {{"p", value}});
    ASSERT_TRUE(run.ok) << value << ": " << run.error;
    EXPECT_EQ(run.output, value);
  }
  XslProcessor processor = XslTemplate::Create().createProcessor();
  EXPECT_FALSE(processor);  // no stylesheet compiled
  XslTemplate xslt = XslTemplate::Create();
  ASSERT_TRUE(xslt.setStylesheet(Parse(kHead + body + "</xsl:stylesheet>")));
  processor = xslt.createProcessor();
  // A name with a space and a name in a namespace are both refused when added, before any run.
  EXPECT_FALSE(processor.addParameter("bad name", "v"));
  EXPECT_FALSE(processor.addParameter("p", "v", "urn:ns"));
  EXPECT_FALSE(processor.transform());  // no input
  EXPECT_FALSE(processor.error().empty());
}

TEST(XslTemplate, FilesAndNetworkAreOutOfReach) {
  std::string secret = TempDir() + "/qn_xsl_secret.xml";
  std::string written = TempDir() + "/qn_xsl_written.xml";
  std::remove(written.c_str());
  { std::ofstream(secret) << "<s>secret</s>"; }

  Outcome read = Transform("<xsl:template match=\"/\"><o><xsl:value-of select=\"document('" + secret +
                       "')\"/></o></xsl:template>");
  EXPECT_FALSE(read.ok);
  // The file exists and holds this word, so not finding it shows that nothing leaked, even into
  // partial output.
  EXPECT_EQ(read.output.find("secret"), std::string::npos);
  EXPECT_NE(read.error.find("not allowed"), std::string::npos) << read.error;

  LoopbackListener server;
  ASSERT_TRUE(server.ok());
  Outcome net = Transform("<xsl:template match=\"/\"><o><xsl:copy-of select=\"document('" + server.url("/x") +
                          "')\"/></o></xsl:template>");
  EXPECT_FALSE(net.ok);
  EXPECT_FALSE(server.WasContacted());

  Outcome write = Transform("<xsl:template match=\"/\"><xsl:document href=\"" + written +
                        "\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><w/></xsl:document></xsl:template>");
  EXPECT_FALSE(write.ok);
  Outcome exsl = Transform("<xsl:template match=\"/\"><exsl:document href=\"" + written +
                       "\" xmlns:exsl=\"http://exslt.org/common\"><w/></exsl:document></xsl:template>");
  // The run itself may succeed or fail, so long as no file appears.
  EXPECT_FALSE(exsl.ok && std::filesystem::exists(written));
  EXPECT_FALSE(std::filesystem::exists(written));

  Outcome import = Transform("<xsl:import href=\"" + secret + "\"/><xsl:template match=\"/\"/>");
  EXPECT_FALSE(import.ok);
  EXPECT_FALSE(import.error.empty());
  // Kept until here because the import names this file as well.
  std::remove(secret.c_str());

  // The stylesheet itself stays reachable.
  Outcome self = Transform("<xsl:output method=\"text\"/><xsl:template match=\"/\">"
                       "<xsl:value-of select=\"count(document('')//xsl:template)\"/></xsl:template>");
  EXPECT_TRUE(self.ok) << self.error;
  // document('') is the stylesheet itself, which holds one template, hence 1.
  EXPECT_EQ(self.output, "1");
}

TEST(XslTemplate, BadStylesheetsAndRuntimeErrorsFail) {
  Outcome notXslt = Transform("<xsl:template match=\"/\"><xsl:value-of/></xsl:template>");
  EXPECT_FALSE(notXslt.ok);
  EXPECT_FALSE(notXslt.error.empty());
  XslTemplate xslt = XslTemplate::Create();
  std::string error;
  EXPECT_FALSE(xslt.setStylesheet(Parse("<plain/>"), &error));
  EXPECT_FALSE(error.empty());
  // A failed compile leaves the template without a stylesheet, so it hands out no processor.
  EXPECT_FALSE(xslt.createProcessor());

  Outcome stop = Transform("<xsl:template match=\"/\"><xsl:message terminate=\"yes\">halt</xsl:message>"
                       "</xsl:template>");
  EXPECT_FALSE(stop.ok);
  EXPECT_EQ(stop.output, "");
}

TEST(XslTemplate, TransformNodeLeavesTheSourceAlone) {
  XmlDocument source = Parse("<r> <a>1</a> </r>");
  // strip-space removes white space nodes from the tree being transformed, so without a copy the
  // source would lose its two blanks. The output shows them gone, and source.xml() shows them
  // still in place.
  XmlDocument sheet = Parse(std::string(kHead) +
                            "<xsl:strip-space elements=\"*\"/><xsl:output method=\"xml\" omit-xml-declaration=\"yes\"/>"
                            "<xsl:template match=\"/\"><xsl:copy-of select=\".\"/></xsl:template></xsl:stylesheet>");
  std::string output, error;
  ASSERT_TRUE(source.node().transformNode(sheet, output, &error)) << error;
  EXPECT_EQ(output, "<r><a>1</a></r>\n");
  EXPECT_EQ(source.xml(), "<r> <a>1</a> </r>");
  // An element is transformed as the root of a copy.
  ASSERT_TRUE(source.selectSingleNode("//a").transformNode(sheet.documentElement(), output, &error)) << error;
  // The rule for / applies although a lies inside r, since a is the document element of the copy;
  // the surrounding r does not appear.
  EXPECT_EQ(output, "<a>1</a>\n");
}

TEST(XslTemplate, InternalEntitiesCountAsWhatTheyStandFor) {
  // n and m both hold a reference to c, so they need resolving at two levels: n gives NC, and m
  // gives x, an element i holding C, and y.
  const std::string entities =
      "[<!ENTITY nbsp \"&#160;\"><!ENTITY c \"C\"><!ENTITY m \"x<i>&c;</i>y\"><!ENTITY n \"N&c;\">]>";
  // In the stylesheet: literal text, a literal attribute and an expression.
  XmlDocument sheet = Parse("<!DOCTYPE xsl:stylesheet " + entities + kHead +
                            "<xsl:output method=\"xml\" omit-xml-declaration=\"yes\"/>"
                            "<xsl:template match=\"/\"><o t=\"a&nbsp;b\">[&m;]<xsl:value-of select=\"'&n;'\"/>"
                            "<xsl:copy-of select=\"r\"/>|<xsl:value-of select=\"r/@v\"/></o></xsl:template>"
                            "</xsl:stylesheet>");
  XmlDocument source = Parse("<!DOCTYPE r " + entities + "<r v=\"&n;&c;\">&n; and &m;</r>");
  XslTemplate xslt = XslTemplate::Create();
  std::string error;
  ASSERT_TRUE(xslt.setStylesheet(sheet, &error)) << error;
  XslProcessor processor = xslt.createProcessor();
  processor.setInput(source);
  ASSERT_TRUE(processor.transform()) << processor.error();
  // The attribute v is n followed by c: NC and C make NCC. The literal is split after \xA0 because
  // the hexadecimal escape would otherwise take in the b that follows.
  EXPECT_EQ(processor.output(),
            "<o t=\"a\xC2\xA0" "b\">[x<i>C</i>y]NC<r v=\"NCC\">NC and x<i>C</i>y</r>|NCC</o>\n");
  // An element of the document is copied with what its references stand for.
  std::string output;
  ASSERT_TRUE(source.documentElement().transformNode(sheet, output, &error)) << error;
  EXPECT_NE(output.find("<r v=\"NCC\">NC and x<i>C</i>y</r>"), std::string::npos) << output;
  EXPECT_NE(source.xml().find("&n; and &m;"), std::string::npos);  // the source keeps them
}

TEST(XslTemplate, TheDeepestDocumentALoadTakesIsCopiedAndTransformed) {
  std::string deep;
  // With r around them, 4095 elements make 4096 levels, the deepest a load accepts. The first
  // stylesheet has no rules of its own, so the built-in ones descend through more than 4000 nested
  // elements.
  for (int i = 0; i < 4095; ++i) deep += "<a>";
  deep += "x";
  for (int i = 0; i < 4095; ++i) deep += "</a>";
  // The identity recursion of the built-in rules, and a copy of the whole tree.
  Outcome text = Transform("<xsl:output method=\"text\"/>", "<r>" + deep + "</r>");
  EXPECT_TRUE(text.ok) << text.error;
  EXPECT_EQ(text.output, "x");
  Outcome copy = Transform("<xsl:template match=\"/\"><xsl:copy-of select=\".\"/></xsl:template>",
                           "<r>" + deep + "</r>");
  EXPECT_TRUE(copy.ok) << copy.error;
}

TEST(XslTemplate, ARunPastItsTimeLimitIsStoppedAndALimitedRunIsOtherwiseTheSame) {
  // Two calls a level, 60 levels: it would not end in a lifetime.
  const std::string endless =
      kHead + std::string("<xsl:template name=\"twice\"><xsl:param name=\"n\" select=\"0\"/>"
                          "<xsl:if test=\"$n &lt; 60\">"
                          "<xsl:call-template name=\"twice\"><xsl:with-param name=\"n\" select=\"$n + 1\"/></xsl:call-template>"
                          "<xsl:call-template name=\"twice\"><xsl:with-param name=\"n\" select=\"$n + 1\"/></xsl:call-template>"
                          "</xsl:if></xsl:template><xsl:template match=\"/\"><xsl:call-template name=\"twice\"/>"
                          "</xsl:template></xsl:stylesheet>");
  // Each call with n below 60 makes two more, so the calls with n = 60 alone number 2^60, about
  // 10^18. The recursion stays only some 60 calls deep, so a limit on depth would not stop it; the
  // time limit has to.
  XslTemplate xslt = XslTemplate::Create();
  ASSERT_TRUE(xslt.setStylesheet(Parse(endless)));
  XslProcessor processor = xslt.createProcessor();
  processor.setInput(Parse("<r/>"));
  processor.setTimeLimit(std::chrono::milliseconds(100));
  EXPECT_FALSE(processor.transform());
  EXPECT_EQ(processor.error(), "The transformation took longer than it may and was stopped.");
  EXPECT_TRUE(processor.output().empty());

  XslTemplate copy = XslTemplate::Create();
  ASSERT_TRUE(copy.setStylesheet(Parse(kHead + std::string("<xsl:output omit-xml-declaration=\"yes\"/>"
                                                            "<xsl:template match=\"@*|node()\"><xsl:copy>"
                                                            "<xsl:apply-templates select=\"@*|node()\"/></xsl:copy>"
                                                            "</xsl:template></xsl:stylesheet>"))));
  XslProcessor limited = copy.createProcessor();
  limited.setInput(Parse("<r a=\"1\"><s>x</s><s>y</s></r>"));
  // Far more than this small input needs, so the limit is set but not reached, and the output has
  // to be the plain copy.
  limited.setTimeLimit(std::chrono::seconds(30));
  ASSERT_TRUE(limited.transform()) << limited.error();
  EXPECT_EQ(limited.output(), "<r a=\"1\"><s>x</s><s>y</s></r>\n");
}
