// Pruning the download cache at four sizes: 250, 1000, 4000 and 16000 files, each pruned to the
// youngest 99 (every file listed, its age and size read, the list ordered, the oldest deleted).
// The files are made again, untimed, before each run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "control/tarvo_xeditor_ctrl.h"

namespace {

std::string CacheFolder() {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder && *folder ? folder : "/tmp") + "/qn_bench_cache_" +
         std::to_string(getpid());
}

void MakeFiles(const std::string& folder, int count) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  for (int i = 0; i < count; ++i)
    std::ofstream(folder + "/" + std::to_string(i)) << std::string(100, 'c');
}

void BM_CleanCache(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  CTarvoXEditorCtrl control;
  control.cacheFolder = CacheFolder().c_str();
  for (auto _ : state) {
    state.PauseTiming();
    MakeFiles(control.cacheFolder.str(), files);
    state.ResumeTiming();
    control.CleanCache();
  }
  std::filesystem::remove_all(control.cacheFolder.str());
  state.SetItemsProcessed(state.iterations() * files);
  state.SetComplexityN(files);
}
BENCHMARK(BM_CleanCache)->Arg(250)->Arg(1000)->Arg(4000)->Arg(16000)->Iterations(5)
    ->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
