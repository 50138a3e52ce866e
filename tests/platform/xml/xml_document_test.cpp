/*
 * Tests loading XML from text, raw bytes and files, above all what a load refuses and how it
 * reports the refusal. The helpers build oversized or awkward input as strings, so that limits are
 * tried at the bound and just past it. Each test calls loadXML, loadBytes or load on a document
 * from Create() and then reads parseError() or documentElement(), which describe the latest load.
 * A document can be loaded again after success or failure, and several tests rely on that. A
 * loopback listener shows whether a parse tried to reach the network.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include <sys/stat.h>

#include "platform/xml/xml_document.h"
#include "tests/support/loopback_listener.h"

namespace {

// Each of nine entities holds ten references to the one before, so lol9 stands for 10^9 copies of
// "lol": about 3 GB of text from less than 1 KB of input.
std::string BillionLaughs() {
  std::string text = "<!DOCTYPE lolz [<!ENTITY lol \"lol\">";
  for (int i = 1; i <= 9; ++i) {
    text += "<!ENTITY lol" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) text += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
    text += "\">";
  }
  return text + "]><lolz>&lol9;</lolz>";
}

// One large entity referenced many times: small input, hundreds of megabytes of text.
std::string QuadraticBlowup(bool inAttribute) {
  // 10,000 characters referenced 20,000 times make 200 million, from about 70 KB of input. The
  // entities do not nest, so a limit on entity depth alone would not catch it.
  std::string text = "<!DOCTYPE a [<!ENTITY e \"" + std::string(10000, 'x') + "\">]>";
  text += inAttribute ? "<a b=\"" : "<a>";
  for (int i = 0; i < 20000; ++i) text += "&e;";
  return text + (inAttribute ? "\"/>" : "</a>");
}

// One start tag with n attributes (or namespace declarations).
std::string ManyAttributes(int n, bool namespaces = false) {
  std::string text = "<a";
  // The running number keeps the names distinct; a repeated attribute name is malformed XML and
  // would be refused for that instead of for the count.
  for (int i = 0; i < n; ++i)
    text += (namespaces ? " xmlns:p" : " a") + std::to_string(i) + "='v'";
  return text + "/>";
}

// Three entities of 1500 levels each, nested in one another: each within the parser's limit,
// 4500 levels where they stand.
std::string DeepThroughEntities() {
  std::string text = "<!DOCTYPE r [";
  // Each later entity wraps a reference to the one before, so e2 leads to all three. The
  // references are resolved where e2 is used, inside r, and there the depths add up.
  std::string inner = "<z/>";
  for (int e = 0; e < 3; ++e) {
    std::string content;
    for (int i = 0; i < 1500; ++i) content += "<x>";
    content += inner;
    for (int i = 0; i < 1500; ++i) content += "</x>";
    text += "<!ENTITY e" + std::to_string(e) + " \"" + content + "\">";
    inner = "&e" + std::to_string(e) + ";";
  }
  return text + "]><r>" + inner + "</r>";
}

std::string Utf16Le(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  // Braces make a two-character string of c and a zero byte; with parentheses this would be c
  // copies of the zero byte. The pair is UTF-16LE for ASCII input alone.
  for (char c : ascii) out += std::string{c, '\0'};
  return out;
}

std::string Nested(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "<a>";
  for (int i = 0; i < levels; ++i) text += "</a>";
  return text;
}

std::string TempPath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp. An empty name yields the folder itself, which one
  // test uses.
  return std::string(dir && *dir ? dir : "/tmp") + "/" + name;
}

}  // namespace

TEST(XmlDocument, ParseErrorGivesReasonLinePositionAndSourceLine) {
  XmlDocument doc = XmlDocument::Create();
  EXPECT_FALSE(doc.loadXML("<r>\n  <a><b></a>\n</r>"));
  const XmlParseError& error = doc.parseError();
  EXPECT_NE(error.errorCode, 0);
  EXPECT_FALSE(error.reason.empty());
  EXPECT_EQ(error.reason.find('\n'), std::string::npos);
  EXPECT_EQ(error.line, 2);
  EXPECT_GT(error.linepos, 0);
  EXPECT_EQ(error.srcText, "  <a><b></a>");
  EXPECT_EQ(error.filepos, 4 + error.linepos - 1);
  EXPECT_FALSE(doc.documentElement());  // a failed load leaves the document empty

  EXPECT_TRUE(doc.loadXML("<ok/>"));
  EXPECT_EQ(doc.parseError().errorCode, 0);
  EXPECT_EQ(doc.parseError().reason, "");
}

TEST(XmlDocument, BadInputIsRefusedWithAParseError) {
  const std::string deep = Nested(5000);
  LoopbackListener server;
  ASSERT_TRUE(server.ok());
  // In the case with character references, substr(2) cuts the opening "<a" off the generated tag
  // and "&#60;b" takes its place. The start tag comes into being when the parser resolves that
  // reference, so a scan of the raw text for start tags would miss its 513 attributes.
  const struct { const char* what; std::string text; } cases[] = {
      {"malformed", "<a><b></a>"},
      {"empty", ""},
      {"undeclared prefix", "<x:a/>"},
      {"not UTF-8", "<a>caf\xE9</a>"},
      {"unknown encoding", "<?xml version=\"1.0\" encoding=\"no-such-code\"?><a/>"},
      {"entity bomb", BillionLaughs()},
      {"quadratic blowup in text", QuadraticBlowup(false)},
      {"quadratic blowup in an attribute", QuadraticBlowup(true)},
      {"entity loop", "<!DOCTYPE a [<!ENTITY x \"&y;\"><!ENTITY y \"&x;\">]><a>&x;</a>"},
      {"too deep", deep},
      {"too deep through entities", DeepThroughEntities()},
      {"too many attributes", ManyAttributes(513)},
      {"too many namespace declarations", ManyAttributes(513, true)},
      {"too many attributes, UTF-16", Utf16Le(ManyAttributes(513))},
      {"too many attributes in an entity, written with character references",
       "<!DOCTYPE r [<!ENTITY e \"&#60;b" + ManyAttributes(513).substr(2) + "\">]><r>&e;</r>"},
      {"external entity, local file",
       "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/hostname\">]><a>&e;</a>"},
      {"external entity, loopback",
       "<!DOCTYPE a [<!ENTITY e SYSTEM \"" + server.url("/e.xml") + "\">]><a>&e;</a>"},
      {"external entity in an attribute default",
       "<!DOCTYPE a [<!ENTITY e SYSTEM \"/etc/hostname\">]><a b=\"&e;\"/>"},
  };
  for (const auto& c : cases) {
    XmlDocument doc = XmlDocument::Create();
    EXPECT_FALSE(doc.loadBytes(c.text)) << c.what;
    EXPECT_NE(doc.parseError().errorCode, 0) << c.what;
    EXPECT_FALSE(doc.parseError().reason.empty()) << c.what;
    EXPECT_FALSE(doc.documentElement()) << c.what;
  }
  XmlDocument doc = XmlDocument::Create();
  // At the bounds: 512 attributes, and 4096 levels, counted through entities too.
  EXPECT_TRUE(doc.loadXML(ManyAttributes(512)));
  EXPECT_TRUE(doc.loadXML(ManyAttributes(512, true)));
  // Text in a comment or CDATA section and equals signs inside a value are not attributes, so
  // these runs of 600 must not count towards the limit of 512.
  EXPECT_TRUE(doc.loadXML("<r><!-- " + ManyAttributes(600) + " --><![CDATA[" + ManyAttributes(600) +
                          "]]><b c='" + std::string(600, '=') + "'/></r>"));
  std::string levels = "<!DOCTYPE r [<!ENTITY e \"";
  for (int i = 0; i < 2000; ++i) levels += "<x>";
  for (int i = 0; i < 2000; ++i) levels += "</x>";
  levels += "\">]>";
  for (int i = 0; i < 2096; ++i) levels += "<a>";
  levels += "&e;";
  for (int i = 0; i < 2096; ++i) levels += "</a>";
  EXPECT_TRUE(doc.loadXML(levels));
  // 2096 levels in the body and 2000 in the entity made exactly 4096; one more element around the
  // reference makes 4097.
  EXPECT_FALSE(doc.loadXML(levels.replace(levels.find("&e;"), 3, "<a>&e;</a>")));
  // The external DTD subset of an XHTML page is never read.
  EXPECT_TRUE(doc.loadXML("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"" +
                          server.url("/xhtml1-strict.dtd") + "\"><html>&#160;</html>"));
  // One check covers the loopback entity case above as well as the DTD, because the same server
  // has been listening throughout.
  EXPECT_FALSE(server.WasContacted());
  doc.loadXML("<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/hostname\">]><a>&e;</a>");
  EXPECT_EQ(doc.parseError().reason, "The external entity 'e' is not allowed.");
  // A declared but unused external entity loads nothing, and the document stands.
  EXPECT_TRUE(doc.loadXML("<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/hostname\">]><a>x</a>"));
  EXPECT_EQ(doc.documentElement().text(), "x");
}

TEST(XmlDocument, DocumentsNestUpTo4096LevelsAndDeeperOnesAreRefusedAsTooDeep) {
  XmlDocument doc = XmlDocument::Create();
  EXPECT_TRUE(doc.loadXML(Nested(300)));
  EXPECT_TRUE(doc.loadXML(Nested(4096)));
  for (int levels : {4097, 4098, 100000}) {
    EXPECT_FALSE(doc.loadXML(Nested(levels))) << levels;
    EXPECT_EQ(doc.parseError().reason, "The elements of the document nest more than 4096 levels deep.") << levels;
  }
}

TEST(XmlDocument, TextHoldingANulCharacterIsRefusedWhole) {
  XmlDocument doc = XmlDocument::Create();
  // The length is passed because a string built from the literal alone would end at the NUL.
  // Counting from 0, four characters come first, so the NUL is byte 4.
  EXPECT_FALSE(doc.loadXML(std::string("<a>x\0y</a>", 10)));
  EXPECT_EQ(doc.parseError().reason, "The text holds a NUL character (at byte 4), which XML does not allow.");
  EXPECT_FALSE(doc.documentElement());
  EXPECT_FALSE(doc.loadXML(std::u16string(u"<a>\0</a>", 8)));
}

TEST(XmlDocument, MissingSemicolonIsReportedInTheWordsCallersLookFor) {
  XmlDocument doc = XmlDocument::Create();
  EXPECT_FALSE(doc.loadXML("<a>fish &chips</a>"));
  EXPECT_EQ(doc.parseError().reason, "A semi colon character was expected.");
}

TEST(XmlDocument, EncodingsOfTextAndOfBytes) {
  XmlDocument doc = XmlDocument::Create();
  // Characters: UTF-8 whatever the declaration names.
  ASSERT_TRUE(doc.loadXML("<?xml version='1.0' encoding='ISO-8859-1'?><a>caf\xC3\xA9</a>"));
  EXPECT_EQ(doc.documentElement().text(), "caf\xC3\xA9");
  // Bytes: the declaration is honoured, a BOM decides first.
  ASSERT_TRUE(doc.loadBytes("<?xml version='1.0' encoding='ISO-8859-1'?><a>caf\xE9</a>"));
  EXPECT_EQ(doc.documentElement().text(), "caf\xC3\xA9");
  ASSERT_TRUE(doc.loadBytes("\xEF\xBB\xBF<a>caf\xC3\xA9</a>"));
  EXPECT_EQ(doc.documentElement().text(), "caf\xC3\xA9");
  // A byte order mark FF FE and eight UTF-16LE units: 2 + 16 = 18 bytes, given explicitly because
  // of the zero bytes.
  ASSERT_TRUE(doc.loadBytes(std::string("\xFF\xFE<\0a\0>\0\xE9\0<\0/\0a\0>\0", 18)));
  EXPECT_EQ(doc.documentElement().text(), "\xC3\xA9");
  ASSERT_TRUE(doc.loadXML(u"<a>\u00E9</a>"));
  EXPECT_EQ(doc.documentElement().xml(), "<a>\xC3\xA9</a>");
}

TEST(XmlDocument, LoadReadsLocalFilesOnly) {
  std::string path = TempPath("qn_xml_document_test.xml");
  {
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a>\xC3\xA9</a>\n";
  }
  XmlDocument doc = XmlDocument::Create();
  ASSERT_TRUE(doc.load(path));
  EXPECT_EQ(doc.documentElement().text(), "\xC3\xA9");
  ASSERT_TRUE(doc.load("file://" + path));
  std::remove(path.c_str());
  EXPECT_FALSE(doc.load(path));
  EXPECT_FALSE(doc.parseError().reason.empty());
  EXPECT_FALSE(doc.load("http://127.0.0.1:9/a.xml"));
  EXPECT_FALSE(doc.load(TempPath("")));  // a folder
  EXPECT_EQ(doc.parseError().reason.rfind("The file cannot be read", 0), 0u);
  // A named pipe no one writes to is refused at once.
  std::string pipe = TempPath("qn_xml_document_test.pipe");
  std::remove(pipe.c_str());
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // A plain blocking open for reading would wait here for a writer, and the test would hang
  // instead of failing.
  EXPECT_FALSE(doc.load(pipe));
  EXPECT_EQ(doc.parseError().reason.rfind("The file cannot be read", 0), 0u);
  std::remove(pipe.c_str());
  EXPECT_FALSE(doc.documentElement());
}

TEST(XmlDocument, ErrorsAreReportedOnEveryThread) {
  std::string reason;
  std::thread worker([&reason] {
    XmlDocument doc = XmlDocument::Create();
    doc.loadXML("<a><b></a>");
    reason = doc.parseError().reason;
  });
  // reason is written on the worker and read below, so the join has to come first.
  worker.join();
  EXPECT_NE(reason.find("mismatch"), std::string::npos) << reason;
}
