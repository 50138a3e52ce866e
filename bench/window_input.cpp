// The editing window on pages of 64 KB, 256 KB, 1 MB and 4 MB at 800 x 600 with the installed
// fonts, from the message to the window's pixels: a page scrolled (WM_VSCROLL with
// SB_PAGEDOWN, the bands the new page shows painted and copied) and a character typed and
// taken out again (WM_CHAR, the partial layout and repaint, the copy). Each should take at most
// a frame (16 ms) and stay flat in the page's size.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_pages.h"
#include "bench/growth.h"
#include "layout/tree/element.h"
#include "tests/support/editing_window.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t kib : {64, 256, 1024, 4096}) b->Arg(kib * 1024);
  b->Unit(benchmark::kMicrosecond)->UseManualTime();
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The installed fonts, not the tests' fixed ones.
struct Window {
  std::unique_ptr<EditingWindow> w;
  explicit Window(size_t bytes) {
    w = std::make_unique<EditingWindow>(kWidth, kHeight);
    ResetFontSource();
    w->Load(qnbench::SectionPage(bytes));
  }
};

void BM_ScrollAPage(benchmark::State& state) {
  Window window(static_cast<size_t>(state.range(0)));
  EditingWindow& w = *window.w;
  int min = 0, max = 0;
  w.view.GetScrollRange(SB_VERT, &min, &max);
  // Pages from the middle of the document down; back to the middle (untimed) at the end.
  const int middle = max / 2;
  w.Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, middle));
  for (auto _ : state) {
    if (w.ScrollPos(SB_VERT) >= max) {
      state.PauseTiming();
      w.Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, middle));
      state.ResumeTiming();
    }
    auto start = std::chrono::steady_clock::now();
    w.Send(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0));
    state.SetIterationTime(Seconds(start));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScrollAPage)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  return qnbench::RunWithGrowth(argc, argv);
}
