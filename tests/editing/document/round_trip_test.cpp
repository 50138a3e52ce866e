// Markup through the input clean-up and into the document, and round again: what the clean-up
// writes is well-formed XHTML that loads, with the visible text of the input, and cleaning and
// loading it again gives the same text. Inputs: the fixtures of tests/data/round_trip and HTML
// Tidy's regression inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editing/markup/markup_pass_order.h"
#include "foundation/resource_text.h"
#include "foundation/str_buf.h"
#include "foundation/xml_helpers.h"
#include "layout/tree/tree_walk.h"
#include "layout/tree/writer_flags.h"
#include "platform/system/resources.h"
#include "platform/xml/xml_document.h"
#include "tests/support/test_document.h"
#include "tests/support/well_formed.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Elements whose content the document keeps as markup in the element, not as text runs.
bool KeepsContentAsMarkup(const std::string& name) {
  return name == "script" || name == "noscript" || name == "object" || name == "map";
}

// The characters that show, in their order, blanks and hard spaces left out (the load adds hard
// spaces as the caret's place in empty cells).
std::string Visible(const std::string& text) {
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
  return kept;
}

// The visible characters sorted: content the clean-up moved keeps its characters.
std::string Shown(const std::string& text) {
  std::string kept = Visible(text);
  std::sort(kept.begin(), kept.end());
  return kept;
}

// The text of a parsed body outside the elements that keep their content as markup.
std::string BodyText(const XmlNode& body) {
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
    if (type != NODE_ELEMENT || KeepsContentAsMarkup(node.nodeName())) continue;
    for (XmlNode c = node.lastChild(); c; c = c.previousSibling()) pending.push_back(c);
  }
  return text;
}

// The text of what the clean-up wrote, read as the document reads it: a page with a body as it
// stands, anything else inside a body.
std::string WrittenText(const std::string& written) {
  XmlDocument doc = XmlDocument::Create();
  doc.setPreserveWhiteSpace(true);
  bool page = written.find("<body") != std::string::npos &&
              written.find("</body>") != std::string::npos;
  if (!doc.loadXML(page ? written : "<body>" + written + "</body>")) return "<not well formed>";
  XmlNode body = doc.documentElement();
  if (body.nodeName() != "body") FindXmlChildNode(doc.documentElement(), "body", body);
  return BodyText(body);
}

// The text runs of the loaded tree in document order, each run of blanks one space.
std::string TreeText(const Element* root) {
  std::string text;
  Element* top = const_cast<Element*>(root);
  for (Element* e = top; e; e = NextInSubtree(e, top)) {
    if (e->tagCode != tag_code::kText) continue;
    for (const char* c = e->text.GetBuffer(); *c; ++c) {
      bool blank = static_cast<unsigned char>(*c) <= 32;
      if (!blank) text += *c;
      else if (!text.empty() && text.back() != ' ') text += ' ';
    }
  }
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class RoundTrip : public ::testing::Test, public TestDocument {
 protected:
  RoundTrip() { control.Options = cleanup_options::kUnwrapCustomElements; }

  // Cleans and loads the input, then cleans and loads what the clean-up wrote. False when the
  // clean-up refuses the input; the document then refuses it too and keeps its page.
  bool Run(const std::string& input, int flags, const std::string& where) {
    DOCUMENT& doc = window.document;
    CString text(input);
    if (!doc.CleanUpMarkup(text, flags)) {
      Element* kept = doc.root;
      EXPECT_FALSE(doc.LoadDocument(text)) << where;
      if (kept) {
        EXPECT_EQ(doc.root, kept) << where;
      }
      return false;
    }
    EXPECT_TRUE(doc.LoadDocument(text)) << where << "\n" << text.str().substr(0, 300);
    const std::string loaded = TreeText(doc.root);
    // The tree holds the text the clean-up wrote (which holds the input's, as the clean-up's own
    // suite shows).
    EXPECT_EQ(Shown(loaded), Shown(WrittenText(text.str()))) << where;

    CString again(text);
    EXPECT_TRUE(doc.CleanUpMarkup(again, flags)) << where;
    EXPECT_TRUE(doc.LoadDocument(again)) << where;
    EXPECT_EQ(TreeText(doc.root), loaded) << where;
    return true;
  }
};

constexpr int kFlags[] = {0, 2, 8, 9};

// The output flags a round trip of the document's own output is run under: compact, indented,
// and with the head's base and style.
constexpr int kOutputFlags[] = {writer_flags::kSnapshot,
                                writer_flags::kIndent | writer_flags::kNoGeneratorComment,
                                writer_flags::kSnapshot | writer_flags::kHeadWithBaseAndStyle};

// What the document writes, loaded again as the control loads a Value (cleaned up first) and
// written again, is the same text; every output, the debug form's too, is XML.
class OutputRoundTrip : public ::testing::Test, public TestDocument {
 protected:
  OutputRoundTrip() { control.Options = cleanup_options::kUnwrapCustomElements; }

  bool Load(const CString& markup) {
    CString text(markup);
    return window.document.CleanUpMarkup(text, 0) && window.LoadDocument(text);
  }

  // The document's own indented output loaded as it stands, without the clean-up, and written
  // again: the same text (a line break after a body-level script adds no paragraph).
  void RunIndentedDirect(const std::string& where) {
    constexpr int kIndented = writer_flags::kIndent | writer_flags::kNoGeneratorComment;
    CString first, second;
    window.GetDocumentMarkup(first, kIndented);
    const std::string tree = Tree(window.document.root);
    EXPECT_TRUE(window.LoadDocument(first)) << where;
    window.GetDocumentMarkup(second, kIndented);
    EXPECT_EQ(second, first) << where;
    EXPECT_EQ(Tree(window.document.root), tree) << where;
  }

  bool Run(const std::string& input, const std::string& where) {
    if (!Load(input)) return false;
    for (int flags : kOutputFlags) {
      CString debug, first, second;
      window.GetDocumentMarkup(debug, writer_flags::kDebug | writer_flags::kIndent);
      EXPECT_WELL_FORMED(debug.str()) << where;
      window.GetDocumentMarkup(first, flags);
      EXPECT_WELL_FORMED(first.str()) << where;
      EXPECT_TRUE(Load(first)) << where << " flags " << flags;
      window.GetDocumentMarkup(second, flags);
      EXPECT_EQ(second, first) << where << " flags " << flags;
      if (!Load(input)) return false;
    }
    return true;
  }
};

TEST_F(OutputRoundTrip, FixtureDocuments) {
  const fs::path folder = fs::path(QN_TEST_DATA_DIR) / "round_trip";
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string where = entry.path().filename().string();
    EXPECT_TRUE(Run(ReadAll(entry.path()), where));
    ASSERT_TRUE(Load(ReadAll(entry.path()))) << where;
    RunIndentedDirect(where);
  }
}

TEST_F(OutputRoundTrip, TidyRegressionInputsThatLoad) {
  const char* corpus = std::getenv("QN_CORPUS_DIR");
  const fs::path root = fs::path(corpus ? corpus : QN_CORPUS_DIR) / "tidy-cases";
  if (!fs::is_directory(root)) GTEST_SKIP() << "no corpus at " << root;
  int loaded = 0, refused = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".html" && ext != ".xml" && ext != ".xhtml")) continue;
    (Run(ReadAll(entry.path()), entry.path().filename().string()) ? loaded : refused) += 1;
  }
  std::cout << "output round trip: " << loaded << " loaded, " << refused << " refused\n";
}

TEST_F(RoundTrip, FixtureDocuments) {
  const fs::path folder = fs::path(QN_TEST_DATA_DIR) / "round_trip";
  int documents = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string input = ReadAll(entry.path());
    for (int flags : kFlags) {
      const std::string where =
          entry.path().filename().string() + " flags " + std::to_string(flags);
      EXPECT_TRUE(Run(input, flags, where)) << where;
    }
    ++documents;
  }
  EXPECT_GT(documents, 0);
}

TEST_F(RoundTrip, TheBuiltInSampleKeepsItsTextInOrder) {
  StrBuf resource;
  ASSERT_EQ(LoadResourceToString("IDR_SAMPLE", resource, RT_HTML), 1);
  const std::string sample(resource.GetBuffer(), resource.GetLength());
  const std::string text = Visible(WrittenText(sample));
  ASSERT_GT(text.size(), 100u);  // the page parses as it stands
  DOCUMENT& doc = window.document;
  // As the control loads Value, and through the clean-up of every kind.
  ASSERT_TRUE(doc.LoadDocument(sample));
  EXPECT_EQ(Visible(TreeText(doc.root)), text);
  for (int flags : kFlags) {
    const std::string where = "sample flags " + std::to_string(flags);
    ASSERT_TRUE(Run(sample, flags, where));
    EXPECT_EQ(Visible(TreeText(doc.root)), text) << where;
  }
}

TEST_F(RoundTrip, ABlockquoteOrCellGainsNoParagraphOnEachRound) {
  const char* input =
      "<blockquote><p>a</p>b</blockquote><table><tr><td><p>c</p>d</td></tr></table>";
  CString text(input);
  ASSERT_TRUE(window.document.CleanUpMarkup(text, 8));
  ASSERT_TRUE(window.document.LoadDocument(text));
  const std::string first = Tree(window.document.root);
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(window.document.CleanUpMarkup(text, 8));
    ASSERT_TRUE(window.document.LoadDocument(text));
  }
  EXPECT_EQ(Tree(window.document.root), first);
}

TEST_F(RoundTrip, TidyRegressionInputs) {
  // QN_CORPUS_DIR in the environment names the corpus where shared/ is not beside the sources.
  const char* corpus = std::getenv("QN_CORPUS_DIR");
  const fs::path root = fs::path(corpus ? corpus : QN_CORPUS_DIR) / "tidy-cases";
  if (!fs::is_directory(root)) GTEST_SKIP() << "no corpus at " << root;
  int accepted = 0, refused = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".html" && ext != ".xml" && ext != ".xhtml")) continue;
    const std::string input = ReadAll(entry.path());
    for (int flags : kFlags) {
      const std::string where =
          entry.path().filename().string() + " flags " + std::to_string(flags);
      (Run(input, flags, where) ? accepted : refused) += 1;
    }
  }
  std::cout << "round trip: " << accepted << " accepted, " << refused << " refused\n";
}

}  // namespace
