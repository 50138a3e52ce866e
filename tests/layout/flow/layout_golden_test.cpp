// Every document of tests/data/layout lays out as its dump beside it (NAME.xhtml, NAME.txt).
// QN_UPDATE_GOLDENS=1 writes the dumps instead, for review in the diff.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <QFontMetrics>
#include <QString>

#include <utility>
#include <vector>

#include "foundation/file_helpers.h"
#include "layout/kinds/text_run.h"
#include "layout/style/style_queries.h"
#include "platform/gdi/internal/qt_font.h"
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

// With the installed fonts, every run of every golden, and of paragraphs in every script, is as
// wide as its text measured whole, and its caret stands where the text before it measures: the
// kept measures change no result. A second layout (the pieces joined and broken again) gives the
// same page.
TEST_F(LayoutGoldenTest, UnderInstalledFontsRunsMeasureAsTheirTextWhole) {
  ResetFontSource();
  std::vector<std::pair<std::string, std::string>> documents;
  const fs::path folder = fs::path(QN_TEST_DATA_DIR) / "layout";
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".xhtml")
      documents.emplace_back(entry.path().filename().string(), ReadAll(entry.path()));
  }
  documents.emplace_back(
      "scripts",
      "<p>The quick brown fox jumps over the lazy dog, fi ffl (well-known) words!</p>"
      "<p style=\"font-family: DejaVu Sans\">Καλημέρα κόσμε, ένα κείμενο με τόνους ϊ ΰ</p>"
      "<p><b>Съешь же ещё этих мягких французских булок, да выпей чаю</b></p>"
      "<p dir=\"rtl\">שלום עולם, זוהי פסקה הנכתבת מימין לשמאל עם English באמצע</p>"
      "<p dir=\"rtl\"><i>مرحبا بالعالم. هذه فقرة تكتب من اليمين إلى اليسار مع كلمات</i></p>");
  for (const auto& [name, markup] : documents) {
    for (LONG width : {kWidth, LONG{150}}) {
      ASSERT_NE(Lay(markup, width), nullptr) << name;
      const std::string dump = DumpLayout(body);
      for (int round = 0; round < 2; ++round) {
        for (Element* e = body; e; e = NextInSubtree(e, body)) {
          if (e->tagCode != tag_code::kText || e->text.IsEmpty()) continue;
          auto* run = static_cast<Text*>(e);
          const QFontMetrics metrics(MakeQFont(ToLogFont(run->fontRequest)));
          auto whole = [&](LONG bytes) {
            return metrics.horizontalAdvance(QString::fromUtf8(run->text.GetBuffer(), bytes));
          };
          const LONG length = run->text.GetLength();
          EXPECT_EQ(run->box.right, whole(length)) << name << ": " << run->text.GetBuffer();
          for (LONG at = 0; at < length; at = text_run::CharEnd(run->text, at))
            EXPECT_EQ(run->WidthBetween(0, at), whole(at)) << name << ": " << at;
        }
        Relayout();
        EXPECT_EQ(DumpLayout(body), dump) << name << " at " << width << " laid out again";
      }
    }
  }
}

}  // namespace
