// Real-world markup (HTML Tidy's regression inputs) through the input clean-up: every document
// comes out well formed with its visible text, or is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "editing/document/document_cleanup.h"
#include "editing/markup/character_references.h"
#include "editing/markup/markup_pass_order.h"
#include "foundation/xml_helpers.h"
#include "platform/xml/xml_document.h"
#include "tests/support/test_document.h"

namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The body of a parsed text: the document element when it is one, else its child body.
XmlNode BodyOf(const XmlDocument& doc) {
  XmlNode root = doc.documentElement();
  if (root.nodeName() == "body") return root;
  XmlNode body;
  FindXmlChildNode(root, "body", body);
  return body;
}

// The characters of the body's text outside scripts, blanks and hard spaces left out, in
// sorted order: content that moved keeps its characters.
std::string VisibleCharacters(const XmlNode& body) {
  std::string text;
  std::vector<XmlNode> pending{body};
  while (!pending.empty()) {
    XmlNode node = pending.back();
    pending.pop_back();
    DOMNodeType type = node.nodeType();
    if (type == NODE_TEXT || type == NODE_CDATA_SECTION || type == NODE_ENTITY_REFERENCE) {
      text += node.text();
      continue;
    }
    if (type != NODE_ELEMENT || node.nodeName() == "script") continue;
    for (XmlNode child = node.lastChild(); child; child = child.previousSibling()) pending.push_back(child);
  }
  std::string kept;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c <= 32) continue;
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xA0) {
      ++i;
      continue;
    }
    kept += text[i];
  }
  std::sort(kept.begin(), kept.end());
  return kept;
}

bool ParseForText(const std::string& text, XmlDocument& doc) {
  doc = XmlDocument::Create();
  doc.setPreserveWhiteSpace(true);
  return doc.loadXML(text);
}

}  // namespace

TEST(CleanUpCorpus, EveryDocumentComesOutWellFormedWithItsTextOrIsRefused) {
  // QN_CORPUS_DIR in the environment names the corpus where shared/ is not beside the sources.
  const char* corpus = std::getenv("QN_CORPUS_DIR");
  const std::filesystem::path root = std::filesystem::path(corpus ? corpus : QN_CORPUS_DIR) / "tidy-cases";
  if (!std::filesystem::is_directory(root)) GTEST_SKIP() << "no corpus at " << root;
  TestDocument test;
  test.control.Options = cleanup_options::kUnwrapCustomElements;
  int accepted = 0, refused = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".html" && ext != ".xml" && ext != ".xhtml")) continue;
    const std::string input = ReadAll(entry.path());
    for (int flags : {0, 1, 2, 9}) {
      CString text(input);
      if (!test.window.document.CleanUpMarkup(text, flags)) {
        ++refused;
        continue;
      }
      ++accepted;
      const std::string where = entry.path().filename().string() + " flags " + std::to_string(flags);
      // What the clean-up parsed, read as plain XML.
      CString prepared(input);
      bool wholeDocument = PrepareMarkupText(prepared, "");
      XmlDocument before;
      ASSERT_TRUE(ParseForText(PrepareReferencesForParse(prepared.str()), before)) << where;
      // What it wrote: a whole document, or bare content.
      std::string out = text.str();
      XmlDocument after;
      ASSERT_TRUE(ParseForText(wholeDocument ? out : "<body>" + out + "</body>", after))
          << where << "\n" << out.substr(0, 400);
      EXPECT_EQ(VisibleCharacters(BodyOf(after)), VisibleCharacters(BodyOf(before))) << where;
      // Cleaning what came out again keeps its text, and a third time changes nothing more (a
      // blank paragraph's "&#160;" comes back as the character itself).
      CString again(out);
      ASSERT_TRUE(test.window.document.CleanUpMarkup(again, flags)) << where;
      XmlDocument cleanedTwice;
      ASSERT_TRUE(ParseForText(wholeDocument ? again.str() : "<body>" + again.str() + "</body>", cleanedTwice));
      EXPECT_EQ(VisibleCharacters(BodyOf(cleanedTwice)), VisibleCharacters(BodyOf(before))) << where;
      CString third(again);
      EXPECT_TRUE(test.window.document.CleanUpMarkup(third, flags)) << where;
      EXPECT_EQ(third.str(), again.str()) << where;
    }
  }
  std::cout << "clean-up corpus: " << accepted << " accepted, " << refused << " refused\n";
}
