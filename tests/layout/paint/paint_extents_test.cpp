// Layout keeps every element's paint extent, so painting a band never walks the document: the
// kept extents always hold what computing them afresh gives, on every layout fixture, on the
// corpus, and after edits laid out by the partial update.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/file_helpers.h"
#include "layout/paint/paint_extents.h"
#include "layout/tree/tag_codes.h"
#include "tests/layout/paint/paint_fixture.h"

namespace {

namespace fs = std::filesystem;

// The file's text (empty when it cannot be read).
std::string Text(const fs::path& path) {
  StrBuf text;
  return ReadFileToString(path.c_str(), text) == 1 ? std::string(text.GetBuffer()) : std::string();
}

class PaintExtentsTest : public PaintTest {
 protected:
  // The elements whose kept extent misses part of the fresh one ("tag kept / fresh").
  std::vector<std::string> ShortExtents() {
    struct Kept {
      Element* e;
      LONG top, bottom;
    };
    std::vector<Kept> kept;
    for (Element* e = body; e; e = NextInSubtree(e, body)) kept.push_back({e, e->paintTop, e->paintBottom});
    paint::UpdatePaintExtents(*body);
    std::vector<std::string> wrong;
    for (const Kept& k : kept) {
      // Never laid out: it reaches every row. The root's own rows are its box, whose room below
      // the content its extent counts before the box takes it.
      if (k.bottom <= k.top || k.e == body) continue;
      if (k.top <= k.e->paintTop && k.bottom >= k.e->paintBottom) continue;
      wrong.push_back(std::string(k.e->GetTagName().GetString()) + " " + std::to_string(k.top) + ".." +
                      std::to_string(k.bottom) + " / " + std::to_string(k.e->paintTop) + ".." +
                      std::to_string(k.e->paintBottom));
    }
    return wrong;
  }
};

TEST_F(PaintExtentsTest, LayoutKeepsTheExtentsOfEveryFixture) {
  const fs::path folder = fs::path(QN_TEST_DATA_DIR) / "layout";
  int documents = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".xhtml") continue;
    ++documents;
    const std::string name = entry.path().filename().string();
    ASSERT_TRUE(Lay(Text(entry.path()))) << name;
    EXPECT_EQ(ShortExtents(), std::vector<std::string>{}) << name;
    Relayout();
    EXPECT_EQ(ShortExtents(), std::vector<std::string>{}) << name << " laid out again";
    // Every third run made longer in turn (the pieces it wraps into are runs too), the first
    // screen shown between the edits.
    int runs = 0;
    while (Find(tag_code::kText, runs)) ++runs;
    for (int n = 0; n < runs; n += 3) {
      Element* run = Find(tag_code::kText, n);
      ASSERT_NE(run, nullptr);
      Shot();
      run->text.Append(" and some words more");
      run->changed = 255;
      run->NotifyParentLayout(2);
      EXPECT_EQ(ShortExtents(), std::vector<std::string>{}) << name << " after run " << n;
    }
  }
  EXPECT_GT(documents, 0);
}

TEST_F(PaintExtentsTest, LayoutKeepsTheExtentsOfTheCorpus) {
  const char* corpus = std::getenv("QN_CORPUS_DIR");
  const fs::path root = fs::path(corpus ? corpus : QN_CORPUS_DIR) / "tidy-cases";
  if (!fs::is_directory(root)) GTEST_SKIP() << "no corpus at " << root;
  int laidOut = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".html" && ext != ".xhtml" && ext != ".xml") continue;
    CString text(Text(entry.path()).c_str());
    window.document.viewRect = RECT{0, 0, kWidth, 300};
    if (!window.document.CleanUpMarkup(text, 8) || !window.LoadDocument(text)) continue;
    body = window.document.root;
    if (!body) continue;
    ++laidOut;
    EXPECT_EQ(ShortExtents(), std::vector<std::string>{}) << entry.path().filename();
    if (Element* run = Find(tag_code::kText, 1)) {
      Shot();
      run->text.Append(" and some words more");
      run->changed = 255;
      run->NotifyParentLayout(2);
      EXPECT_EQ(ShortExtents(), std::vector<std::string>{}) << entry.path().filename() << " edited";
    }
  }
  EXPECT_GT(laidOut, 0);
}

}  // namespace
