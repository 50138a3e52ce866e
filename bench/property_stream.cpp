// A control's properties in their stream form, saved and loaded back, as a host keeps them:
// 77 short texts and a Value that grows, and a bag of many names (a PARAM list of junk lines).
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bench/growth.h"
#include "platform/com/property_bag.h"

namespace {

PropertyBag BagWithValue(int64_t bytes) {
  PropertyBag bag;
  for (int i = 0; i < 77; ++i) bag.Write(("Property" + std::to_string(i)).c_str(), Variant("yes"));
  std::string value;
  while (value.size() < static_cast<size_t>(bytes)) value += "<p>Text \xC3\xA0 la carte &amp; more</p>";
  bag.Write("Value", Variant(value.c_str()));
  return bag;
}

void BM_PropertyStreamRoundTrip(benchmark::State& state) {
  const PropertyBag bag = BagWithValue(state.range(0));
  for (auto _ : state) {
    std::string bytes = EncodePropertyStream(bag);
    PropertyBag back;
    benchmark::DoNotOptimize(DecodePropertyStream(bytes, back));
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PropertyStreamRoundTrip)->Arg(1 << 16)->Arg(1 << 19)->Arg(1 << 22)->Arg(1 << 25)->Unit(benchmark::kMillisecond);

void BM_PropertyStreamManyNames(benchmark::State& state) {
  PropertyBag bag;
  for (int64_t i = 0; i < state.range(0); ++i) bag.Write(("Name" + std::to_string(i)).c_str(), Variant("v"));
  const std::string bytes = EncodePropertyStream(bag);
  for (auto _ : state) {
    PropertyBag back;
    benchmark::DoNotOptimize(DecodePropertyStream(bytes, back));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PropertyStreamManyNames)->Arg(1 << 10)->Arg(1 << 13)->Arg(1 << 16)->Arg(1 << 19)->Unit(benchmark::kMillisecond);

// The same names put into a bare hash map and vector, which is all a bag is: its growth is the
// allocator's and the caches', not the bag's.
void BM_BareMapAndVectorOfNames(benchmark::State& state) {
  for (auto _ : state) {
    std::unordered_map<std::string, size_t> index;
    std::vector<std::pair<std::string, std::u16string>> items;
    for (int64_t i = 0; i < state.range(0); ++i) {
      std::string name = "name" + std::to_string(i);
      index.emplace(name, items.size());
      items.emplace_back(name, u"v");
    }
    benchmark::DoNotOptimize(items.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BareMapAndVectorOfNames)->Arg(1 << 10)->Arg(1 << 13)->Arg(1 << 16)->Arg(1 << 19)->Unit(benchmark::kMillisecond);

}  // namespace

QN_BENCHMARK_MAIN_WITH_GROWTH();
