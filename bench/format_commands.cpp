// Formatting commands on documents at 800 pixels with the installed fonts, from the command to
// the view's bands repainted: Bold over the whole document (64 KB to 1 MB), a heading applied
// to every one of 1,250 to 10,000 selected paragraphs, and Bold on one selected word in the
// middle of documents of 256 KB to 4 MB. Goals: the first two linear in the size, the last at
// most 2 ms at 4 MB.
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/growth.h"
#include "bench/pages.h"
#include "foundation/services/style_item.h"
#include "layout/kinds/text_run.h"
#include "layout/tree/element.h"
#include "layout/tree/tree_walk.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "tests/support/test_document.h"

namespace {

constexpr LONG kWidth = 800;
constexpr LONG kScreen = 600;
constexpr UINT kBold = 32789;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

struct Editor {
  TestDocument doc;
  CDC screen;
  CBitmap pixels;

  explicit Editor(const std::string& page) {
    DOCUMENT& d = doc.window.document;
    d.viewRect = RECT{0, 0, kWidth, kScreen};
    doc.window.LoadDocument(page.c_str());
    screen.CreateCompatibleDC(nullptr);
    pixels.CreateCompatibleBitmap(&screen, kWidth, kScreen);
    screen.SelectObject(&pixels);
    Show();
  }
  void Show() {
    RECT view{0, 0, kWidth, kScreen};
    doc.window.document.Paint(&screen, &view);
  }
  void SelectAll() {
    DOCUMENT& d = doc.window.document;
    d.root->SetSelected(TRUE);
    d.selectionActive = TRUE;
  }
  // Selects the first word of the long paragraph in the middle of the document.
  void SelectMiddleWord() {
    DOCUMENT& d = doc.window.document;
    std::vector<Element*> runs;
    for (Element* e = d.root; e; e = NextInSubtree(e, d.root)) {
      if (e->tagCode == tag_code::kText && e->text.GetLength() > 40) runs.push_back(e);
    }
    d.root->ClearSelection(FALSE);
    Element* run = runs[runs.size() / 2];
    run->selected = TRUE;
    run->selectionStart = 1;
    run->selectionEnd = 5;
    run->caretOffset = 5;
    d.cursorElement = run;
    d.selectionActive = TRUE;
  }
  double Command(UINT id) {
    auto start = std::chrono::steady_clock::now();
    doc.window.RunCommand(id);
    Show();
    return Seconds(start);
  }
};

// Paragraphs of one sentence each.
std::string Paragraphs(int count) {
  std::string body;
  for (int i = 0; i < count; ++i)
    body += "<p>Paragraph " + std::to_string(i) + " holds a short sentence of plain text.</p>\n";
  return "<html><head><title>t</title></head><body>" + body + "</body></html>";
}

void BM_BoldWholeDocument(benchmark::State& state) {
  const std::string page = qnbench::Page(static_cast<size_t>(state.range(0)));
  Editor editor(page);
  for (auto _ : state) {
    editor.SelectAll();
    state.SetIterationTime(editor.Command(kBold));  // on, then off at the next round
  }
  state.SetComplexityN(static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_BoldWholeDocument)
    ->Arg(64 << 10)->Arg(128 << 10)->Arg(256 << 10)->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

void BM_HeadingOnEveryParagraph(benchmark::State& state) {
  const std::string page = Paragraphs(static_cast<int>(state.range(0)));
  Editor editor(page);
  StyleItem heading;
  heading.elementName = "h1";
  for (auto _ : state) {
    editor.SelectAll();
    BOOL applied = FALSE, changed = FALSE, marks = FALSE;
    int listIndex = -1;
    auto start = std::chrono::steady_clock::now();
    // Marked the second round: the headings become paragraphs again.
    editor.doc.window.ApplyStyleItem(heading, (state.iterations() & 1) != 0, applied, changed,
                                     marks, listIndex, 0);
    editor.Show();
    state.SetIterationTime(Seconds(start));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HeadingOnEveryParagraph)
    ->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

void BM_BoldOneWord(benchmark::State& state) {
  const std::string page = qnbench::Page(static_cast<size_t>(state.range(0)));
  Editor editor(page);
  editor.SelectMiddleWord();
  editor.Command(kBold);  // the first change writes the load's snapshots once
  for (auto _ : state) {
    editor.SelectMiddleWord();
    state.SetIterationTime(editor.Command(kBold));
  }
  state.SetComplexityN(static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_BoldOneWord)
    ->Arg(256 << 10)->Arg(1 << 20)->Arg(2 << 20)->Arg(4 << 20)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  return qnbench::RunWithGrowth(argc, argv);
}
