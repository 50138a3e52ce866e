// Every document of tests/data/layout lays out as its dump beside it (NAME.xhtml, NAME.txt).
// QN_UPDATE_GOLDENS=1 writes the dumps instead, for review in the diff.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "foundation/file_helpers.h"
#include "tests/layout/flow/layout_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  StrBuf text;
  ReadFileToString(path.c_str(), text);
  return std::string(text.GetBuffer(), static_cast<size_t>(text.GetLength()));
}

class LayoutGoldenTest : public LayoutTest {};

TEST_F(LayoutGoldenTest, EachDocumentLaysOutAsItsDump) {
  const fs::path folder = fs::path(QN_TEST_DATA_DIR) / "layout";
  const bool update = std::getenv("QN_UPDATE_GOLDENS") != nullptr;
  int documents = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".xhtml") continue;
    ++documents;
    const fs::path golden = fs::path(entry.path()).replace_extension(".txt");
    ASSERT_NE(Lay(ReadAll(entry.path())), nullptr) << entry.path();
    std::string dump = DumpLayout(body);
    if (update) {
      std::ofstream(golden, std::ios::binary) << dump;
      continue;
    }
    EXPECT_EQ(dump, ReadAll(golden)) << entry.path().filename();
    // Laid out again (the pieces of split lines joined first), the page comes out the same.
    Relayout();
    EXPECT_EQ(DumpLayout(body), dump) << entry.path().filename() << " laid out again";
  }
  EXPECT_GT(documents, 0);
}

}  // namespace
