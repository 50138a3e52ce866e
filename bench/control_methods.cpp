// The control's passes over the whole document that a host or a screen reader asks for, on
// pages of 64 KB, 256 KB, 1 MB and 4 MB:
// - the editing area's plain text with the caret in it, as a screen reader reads it;
// - SelectedText without a selection: the whole body written as plain text;
// - SelectedXML without a selection: the whole body's markup.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "bench/bench_pages.h"
#include "bench/growth.h"
#include "bench/live_control.h"
#include "editing/window/xhtml.h"

namespace {

void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t kib : {64, 256, 1024, 4096}) b->Arg(kib * 1024);
  b->Unit(benchmark::kMillisecond)->UseManualTime();
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_AccessibleText(benchmark::State& state) {
  LiveControl live(qnbench::SectionPage(static_cast<size_t>(state.range(0))));
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    CString text;
    long caret = 0, from = 0, to = 0;
    live.control->GetEditor()->GetAccessibleText(text, caret, from, to);
    benchmark::DoNotOptimize(text.GetLength());
    state.SetIterationTime(Seconds(start));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AccessibleText)->Apply(Sizes);

void BM_SelectedText(benchmark::State& state) {
  LiveControl live(qnbench::SectionPage(static_cast<size_t>(state.range(0))));
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(live.control->GetSelectedText().GetLength());
    state.SetIterationTime(Seconds(start));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SelectedText)->Apply(Sizes);

void BM_SelectedXML(benchmark::State& state) {
  LiveControl live(qnbench::SectionPage(static_cast<size_t>(state.range(0))));
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(live.control->GetSelectedXML().GetLength());
    state.SetIterationTime(Seconds(start));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SelectedXML)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  return qnbench::RunWithGrowth(argc, argv);
}
