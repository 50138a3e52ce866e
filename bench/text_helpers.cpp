// The text helpers every loaded document passes through, at four sizes each: the time per byte
// stays flat as the text grows (the growth table at the end compares each step).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/growth.h"
#include "foundation/str_buf.h"
#include "foundation/text_helpers.h"
#include "foundation/url_helpers.h"

namespace {

std::string Repeat(const std::string& piece, int64_t bytes) {
  std::string text;
  text.reserve(static_cast<size_t>(bytes) + piece.size());
  while (text.size() < static_cast<size_t>(bytes)) text += piece;
  return text;
}

void Report(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
  state.SetComplexityN(static_cast<int64_t>(bytes));
}

// A match every eight bytes, replaced by a longer text.
void BM_ReplaceAll(benchmark::State& state, int exact) {
  const std::string text = Repeat("ab<br>cd", state.range(0));
  for (auto _ : state) {
    StrBuf s(text.c_str());
    benchmark::DoNotOptimize(s.ReplaceAll(exact ? "<br>" : "<BR>", "<br />", exact));
  }
  Report(state, text.size());
}

// Unterminated references (no ";" anywhere) and deletable ones, mixed.
void BM_RemoveUnknownEntities(benchmark::State& state, bool terminated) {
  const std::string text = Repeat(terminated ? "a&nbsp;b&amp;" : "a & b &c ", state.range(0));
  for (auto _ : state) {
    CString s(text);
    RemoveUnknownEntities(s, 1);
    benchmark::DoNotOptimize(s.GetLength());
  }
  Report(state, text.size());
}

// Blocks to remove, and exempt ones that are kept, each far from the one end marker.
void BM_RemoveMarkedBlocks(benchmark::State& state, bool exempt) {
  const std::string text =
      exempt ? Repeat("x<?xml a ", state.range(0)) + "?>" : Repeat("x<?pi a?>y", state.range(0));
  std::vector<char> buffer(text.size() + 1);
  for (auto _ : state) {
    std::copy(text.begin(), text.end(), buffer.begin());
    buffer[text.size()] = 0;
    benchmark::DoNotOptimize(RemoveMarkedBlocks(buffer.data(), "<?", "?>", "xml"));
  }
  Report(state, text.size());
}

// A path of n segments followed by n ".." segments, each undoing one.
void BM_ResolveUrl(benchmark::State& state) {
  const int64_t n = state.range(0) / 5;
  std::string reference;
  for (int64_t i = 0; i < n; ++i) reference += "a/";
  for (int64_t i = 0; i < n; ++i) reference += "../";
  reference += "x.png";
  StrBuf out;
  for (auto _ : state) benchmark::DoNotOptimize(ResolveUrl("proto://h/p/q.html", reference.c_str(), out));
  Report(state, reference.size());
}

}  // namespace

#define QN_TEXT_SIZES ->RangeMultiplier(8)->Range(1 << 12, 1 << 21)->Unit(benchmark::kMicrosecond)

BENCHMARK_CAPTURE(BM_ReplaceAll, exact, 1) QN_TEXT_SIZES;
BENCHMARK_CAPTURE(BM_ReplaceAll, no_case, 0) QN_TEXT_SIZES;
BENCHMARK_CAPTURE(BM_RemoveUnknownEntities, unterminated, false) QN_TEXT_SIZES;
BENCHMARK_CAPTURE(BM_RemoveUnknownEntities, deleted, true) QN_TEXT_SIZES;
BENCHMARK_CAPTURE(BM_RemoveMarkedBlocks, removed, false) QN_TEXT_SIZES;
BENCHMARK_CAPTURE(BM_RemoveMarkedBlocks, exempt, true) QN_TEXT_SIZES;
BENCHMARK(BM_ResolveUrl)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Unit(benchmark::kMicrosecond);

QN_BENCHMARK_MAIN_WITH_GROWTH();
