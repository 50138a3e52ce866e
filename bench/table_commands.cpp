// The table commands on the editing window at 800 x 600 with the installed fonts, from the
// command to the window's pixels: a row inserted below the middle row of a table of 3 columns
// at 1,250 to 10,000 rows, and the middle column deleted from a table of 4 rows at 125 to
// 1,000 columns (each put back, untimed, for the next round). Each command reads the grid
// once and so grows with the table; the goal for a table of 1,000 rows is 5 ms.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/growth.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"
#include "tests/support/editing_window.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr UINT kInsertRowBelow = 32780;
constexpr UINT kInsertColumnRight = 32781;
constexpr UINT kRemoveColumn = 32783;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::string TablePage(int rows, int columns) {
  std::string body = "<table border=\"1\">";
  for (int r = 0; r < rows; ++r) {
    body += "<tr>";
    for (int c = 0; c < columns; ++c) body += "<td>" + std::to_string(r * columns + c) + "</td>";
    body += "</tr>";
  }
  return body + "</table><p>after</p>";
}

// The n-th cell of the row (both from 0).
Element* CellAt(EditingWindow& w, int row, int column) {
  Element* root = w.view.document.root;
  int rows = 0;
  for (Element* e = root; e; e = NextInSubtree(e, root)) {
    if (e->tagCode != tag_code::kTr || rows++ != row) continue;
    Element* cell = e->firstChild;
    for (int c = 0; cell && c < column; ++c) cell = cell->nextSibling;
    return cell;
  }
  return nullptr;
}

std::unique_ptr<EditingWindow> Window(const std::string& page) {
  auto w = std::make_unique<EditingWindow>(kWidth, kHeight);
  ResetFontSource();
  w->Load(page);
  return w;
}

void BM_InsertRowBelow(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  auto w = Window(TablePage(rows, 3));
  Element* cell = CellAt(*w, rows / 2, 0);
  if (!cell) {
    state.SkipWithError("no cell");
    return;
  }
  // The first change writes the document as loaded: not part of a command.
  w->view.contextElement = cell;
  w->Send(WM_COMMAND, kInsertRowBelow);
  for (auto _ : state) {
    w->view.contextElement = cell;
    auto start = std::chrono::steady_clock::now();
    w->Send(WM_COMMAND, kInsertRowBelow);
    w->Pump();
    state.SetIterationTime(Seconds(start));
  }
  state.SetComplexityN(rows);
}
BENCHMARK(BM_InsertRowBelow)
    ->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_RemoveColumn(benchmark::State& state) {
  const int columns = static_cast<int>(state.range(0));
  auto w = Window(TablePage(4, columns));
  auto middle = [&] { return CellAt(*w, 1, columns / 2); };
  if (!middle()) {
    state.SkipWithError("no cell");
    return;
  }
  w->view.contextElement = middle();
  w->Send(WM_COMMAND, kInsertColumnRight);
  for (auto _ : state) {
    w->view.contextElement = middle();
    auto start = std::chrono::steady_clock::now();
    w->Send(WM_COMMAND, kRemoveColumn);
    w->Pump();
    state.SetIterationTime(Seconds(start));
    state.PauseTiming();
    w->view.contextElement = middle();
    w->Send(WM_COMMAND, kInsertColumnRight);
    state.ResumeTiming();
  }
  state.SetComplexityN(columns);
}
BENCHMARK(BM_RemoveColumn)
    ->Arg(125)->Arg(250)->Arg(500)->Arg(1000)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// The goal's own size: a row inserted into a table of 1,000 rows.
void BM_InsertRowInto1000Rows(benchmark::State& state) { BM_InsertRowBelow(state); }
BENCHMARK(BM_InsertRowInto1000Rows)->Arg(1000)->Unit(benchmark::kMillisecond)->UseManualTime()
    ->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  return qnbench::RunWithGrowth(argc, argv);
}
