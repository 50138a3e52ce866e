// Loading PNG pictures as they grow (the time per pixel stays flat), and a valid PNG of a few
// kilobytes whose header claims 16384 x 16384: its peak memory shows whether the decoder
// allocates before it checks the size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <vector>

#include "bench/growth.h"
#include "foundation/picture.h"
#include "tests/support/png_fixture.h"

namespace {

std::vector<std::uint8_t> GradientPng(int side) {
  PngFixture image;
  image.width = image.height = side;
  image.colourType = 2;  // RGB
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      image.rows.insert(image.rows.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                           static_cast<std::uint8_t>(x ^ y)});
  return WritePng(image);
}

double PeakResidentMegabytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_LoadPng(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const std::vector<std::uint8_t> png = GradientPng(side);
  for (auto _ : state) {
    Picture picture;
    benchmark::DoNotOptimize(picture.LoadFromMemory(png.data(), static_cast<int>(png.size()), nullptr));
  }
  state.SetItemsProcessed(state.iterations() * side * side);
  state.SetComplexityN(static_cast<int64_t>(side) * side);
}
BENCHMARK(BM_LoadPng)->RangeMultiplier(2)->Range(256, 2048)->Unit(benchmark::kMillisecond);

void BM_LoadHugeClaimedPng(benchmark::State& state) {
  const std::vector<std::uint8_t> png = BlankPng(16384, 16384);
  int loaded = 0;
  for (auto _ : state) {
    Picture picture;
    loaded = picture.LoadFromMemory(png.data(), static_cast<int>(png.size()), nullptr);
  }
  state.counters["file_KB"] = static_cast<double>(png.size()) / 1024.0;
  state.counters["loaded"] = loaded;
  state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_LoadHugeClaimedPng)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

QN_BENCHMARK_MAIN_WITH_GROWTH();
