// Deleting a working folder: a wide one (n files in one folder) and a deep one (a chain of n
// folders, each holding a file). The walk is a loop over folder descriptors; the time per entry
// stays flat in either direction.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/growth.h"
#include "foundation/folder_deletion.h"
#include <stdlib.h>

namespace fs = std::filesystem;

namespace {

void MakeTree(const std::string& top, int64_t n, bool deep) {
  fs::create_directory(top);
  std::string folder = top;
  for (int64_t i = 0; i < n; ++i) {
    if (deep) {
      std::ofstream(folder + "/f") << "x";
      folder += "/d";
      fs::create_directory(folder);
    } else {
      std::ofstream(folder + "/f" + std::to_string(i)) << "x";
    }
  }
}

void BM_DeleteTree(benchmark::State& state, bool deep) {
  std::string scratch = fs::temp_directory_path().string() + "/qn-bench-XXXXXX";
  if (!::mkdtemp(scratch.data())) return state.SkipWithError("no scratch folder");
  std::string root = scratch + "/Quillnote";
  fs::create_directory(root);
  fs::permissions(root, fs::perms::owner_all);
  SetDeletionSafety({{root}, {}});
  const std::string top = root + "/Temp";
  for (auto _ : state) {
    state.PauseTiming();
    MakeTree(top, state.range(0), deep);
    state.ResumeTiming();
    if (!DeleteTree(top.c_str())) state.SkipWithError("the tree stayed");
  }
  ResetDeletionSafety();
  fs::remove_all(scratch);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK_CAPTURE(BM_DeleteTree, wide, false)
    ->RangeMultiplier(4)->Range(256, 16384)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_DeleteTree, deep, true)
    ->RangeMultiplier(4)->Range(16, 1024)->Unit(benchmark::kMillisecond)->UseRealTime();

QN_BENCHMARK_MAIN_WITH_GROWTH();
