// Real-world markup from the shared corpus (HTML Tidy's regression inputs): every document either
// loads, and then serialises to text that loads again, or is refused with an error text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/xml_helpers.h"
#include "platform/cstring.h"
#include "platform/xml/xml_document.h"

namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

TEST(XmlCorpus, EveryDocumentLoadsOrIsRefusedWithAReason) {
  const std::filesystem::path root = std::filesystem::path(QN_CORPUS_DIR) / "tidy-cases";
  if (!std::filesystem::is_directory(root)) GTEST_SKIP() << "no corpus at " << root;
  int documents = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".html" && ext != ".xml" && ext != ".xhtml")) continue;
    ++documents;
    XmlDocument document;
    CString error;
    if (LoadXMLDocument(document, CString(ReadAll(entry.path())), &error)) {
      XmlDocument again;
      CString againError;
      EXPECT_TRUE(LoadXMLDocument(again, CString(document.xml()), &againError))
          << entry.path() << ": " << againError.GetString();
    } else {
      EXPECT_FALSE(error.IsEmpty()) << entry.path();
    }
  }
  EXPECT_GT(documents, 0);
}
