// Lookups in the table of user-interface texts as it grows, and loading a document whose
// entries sit deep below the root (each key is the whole element path).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/growth.h"
#include "foundation/localization.h"

namespace {

std::string KeyName(int64_t i) { return "key" + std::to_string(i); }

// n entries below <group>: keys "group/key0" to "group/key<n-1>".
std::string FlatTable(int64_t n) {
  std::string text = "<localization><group>";
  for (int64_t i = 0; i < n; ++i) text += "<" + KeyName(i) + ">t" + std::to_string(i) + "</" + KeyName(i) + ">";
  return text + "</group></localization>";
}

// Lookups spread over the table, in the case and spacing callers use, and one missing key.
void BM_LocalizationLookup(benchmark::State& state) {
  const int64_t n = state.range(0);
  Localization table(FlatTable(n).c_str());
  std::vector<std::string> wanted;
  for (int64_t i = 0; i < 64; ++i) wanted.push_back(" GROUP/Key" + std::to_string(i * n / 64) + " ");
  wanted.push_back("group/missing");
  for (auto _ : state)
    for (const std::string& key : wanted) benchmark::DoNotOptimize(table.GetString(key.c_str(), ""));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(wanted.size()));
  state.SetComplexityN(n);
}
BENCHMARK(BM_LocalizationLookup)->Arg(128)->Arg(1024)->Arg(8192)->Arg(65536)->Unit(benchmark::kMicrosecond);

// 200 nested elements with long names, then entries of a few bytes each below them.
std::string DeepTable(int64_t bytes) {
  std::string open, close;
  for (int i = 0; i < 200; ++i) {
    open += "<level" + std::to_string(i) + ">";
    close = "</level" + std::to_string(i) + ">" + close;
  }
  std::string text = "<localization>" + open;
  while (text.size() < static_cast<size_t>(bytes)) text += "<e>t</e>";
  return text + close + "</localization>";
}

void BM_LocalizationLoadDeep(benchmark::State& state) {
  const std::string text = DeepTable(state.range(0));
  for (auto _ : state) {
    Localization table(text.c_str());
    benchmark::DoNotOptimize(table.LastLoadSucceeded());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  state.SetComplexityN(static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LocalizationLoadDeep)->RangeMultiplier(4)->Range(1 << 14, 1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

QN_BENCHMARK_MAIN_WITH_GROWTH();
