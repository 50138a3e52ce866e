// A table of 10 columns at growing row counts (up to 10,000 rows), laid out again at a width of
// 800 pixels (too narrow for it: every cell's text wraps) and of 1400 (wide enough), beside the
// same text laid out as one paragraph a cell; and the table's re-layout after typing in one
// cell. With the installed fonts. The table's layout measures each
// cell twice (its natural width, then at its column's width), so the goal is at most twice the
// paragraphs' time.
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/growth.h"
#include "bench/layout_document.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"

namespace {

constexpr LONG kWidth = 800;
// Wide enough for the table's natural width: no cell's text wraps.
constexpr LONG kWideWidth = 1400;
constexpr int kColumns = 10;

std::string CellText(int row, int column) {
  static const char* const kWords[] = {"cell", "of", "row", "and", "column", "text", "here"};
  return std::string(kWords[(row + column) % 7]) + " " + std::to_string(row * kColumns + column);
}

std::string TablePage(int rows) {
  std::string body = "<table border=\"1\" cellspacing=\"2\">";
  for (int r = 0; r < rows; ++r) {
    body += "<tr>";
    for (int c = 0; c < kColumns; ++c) body += "<td>" + CellText(r, c) + "</td>";
    body += "</tr>";
  }
  return "<html><body>" + body + "</table></body></html>";
}

// Each cell's text as a paragraph of its own: the same text in as many blocks.
std::string ParagraphsPage(int rows) {
  std::string body;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kColumns; ++c) body += "<p>" + CellText(r, c) + "</p>";
  return "<html><body>" + body + "</body></html>";
}

class Document : public qnbench::LayoutDocument {
 public:
  explicit Document(LONG width = kWidth) : LayoutDocument(width) {}
};

void LayOutAgain(benchmark::State& state, const std::string& page, LONG width = kWidth) {
  Document doc(width);
  if (!doc.Load(page)) state.SkipWithError("load failed");
  for (auto _ : state) doc.document().Reformat(0, nullptr);
  state.SetComplexityN(state.range(0));
  state.counters["rows"] = static_cast<double>(state.range(0));
}

}  // namespace

static void BM_TableLayOutAgain(benchmark::State& state) {
  LayOutAgain(state, TablePage(static_cast<int>(state.range(0))));
}

static void BM_WideTableLayOutAgain(benchmark::State& state) {
  LayOutAgain(state, TablePage(static_cast<int>(state.range(0))), kWideWidth);
}

static void BM_SameTextAsParagraphs(benchmark::State& state) {
  LayOutAgain(state, ParagraphsPage(static_cast<int>(state.range(0))));
}

// Typing one character into a narrow cell of the middle row and taking it out again, in the
// table that fits: the cell (and its row) is laid out again alone, as its column keeps the
// width of wider cells.
static void BM_TypeInACell(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  Document doc(kWideWidth);
  if (!doc.Load(TablePage(rows))) state.SkipWithError("load failed");
  Element* root = doc.document().root;
  const int middle = rows / 2;
  Element* run = nullptr;
  int seen = 0;
  for (Element* e = root; e && !run; e = NextInSubtree(e, root)) {
    if (e->tagCode != tag_code::kTr || seen++ != middle) continue;
    // The cell whose text is "of ...", the shortest word of its column.
    Element* cell = e->firstChild;
    for (int c = 0; cell && (middle + c) % 7 != 1; ++c) cell = cell->nextSibling;
    run = cell ? cell->firstChild : nullptr;
  }
  if (!run || run->tagCode != tag_code::kText) {
    state.SkipWithError("no cell");
    return;
  }
  const std::string original = run->text.GetBuffer();
  const std::string typed = original + "x";
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    run->text = (flip ? typed : original).c_str();
    run->UpdateLayout(TRUE);
  }
  state.SetComplexityN(rows);
}

#define QN_TABLE_SIZES ->Arg(156)->Arg(625)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_TableLayOutAgain) QN_TABLE_SIZES;
BENCHMARK(BM_WideTableLayOutAgain) QN_TABLE_SIZES;
BENCHMARK(BM_SameTextAsParagraphs) QN_TABLE_SIZES;
BENCHMARK(BM_TypeInACell) QN_TABLE_SIZES;

int main(int argc, char** argv) {
  // The installed fonts are Qt's: measuring needs an application, on no screen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  return qnbench::RunWithGrowth(argc, argv);
}
