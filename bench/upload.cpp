// A folder of 32 to 256 MiB of files that hardly pack, uploaded to a loopback library service
// over HTTP as the upload client sends it: zipped, zipped again by the library's compression,
// and sent in base64 packets of 100 KiB. Besides the time, each size prints the most memory the
// process held meanwhile above what it held before (peak_rss_mib; goal: under 64 MiB at 256 MiB)
// and the process's own peak (process_peak_mib). Run one size alone for a fresh process's peak:
// --benchmark_filter=BM_FolderUpload/256.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/growth.h"
#include "control/tarvo_xeditor_ctrl.h"
#include "foundation/services/process_values.h"
#include "net/upload/upload_client.h"
#include "tests/net/upload/test_site.h"
#include "tests/support/upload_test_service.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own under the temp folder, gone with the object.
struct BenchFolder {
  BenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "qn-bench-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) path = made;
  }
  ~BenchFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  std::string path;
};

// The process's resident memory now and at its peak since the last reset, in KiB.
long StatusKib(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
  return 0;
}
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void WriteNoiseFolder(const std::string& folder, int64_t mebibytes) {
  std::mt19937_64 random(static_cast<uint64_t>(mebibytes));
  std::string chunk(4 << 20, '\0');
  for (int64_t written = 0, n = 0; written < mebibytes; written += 4, ++n) {
    for (size_t i = 0; i < chunk.size(); i += 8) {
      const uint64_t v = random();
      std::memcpy(&chunk[i], &v, 8);
    }
    fs::create_directories(folder + "/part" + std::to_string(n % 4));
    std::ofstream(folder + "/part" + std::to_string(n % 4) + "/picture" + std::to_string(n) + ".jpg",
                  std::ios::binary)
        .write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
  }
}

void BM_FolderUpload(benchmark::State& state) {
  ClearProxyEnvironment();
  BenchFolder files, temp;
  const std::string folder = files.path + "/album";
  WriteNoiseFolder(folder, state.range(0));
  ProcessValues::tempFolder = temp.path.c_str();

  UploadTestService service;
  service.KeepData(false);
  CTarvoXEditorCtrl control;
  TestSite site;
  site.target.serviceURL = service.url("/upload").c_str();
  site.target.baseURL = "http://files.test/";
  site.target.compressionType = "zip";
  site.target.packetSize = 102400;
  UploadClient client(&control, site);

  long peakAbove = 0, peak = 0;
  for (auto _ : state) {
    const long before = StatusKib("VmRSS:");
    ResetPeak();
    int status = 0;
    if (!client.FileUpload(folder.c_str(), status, nullptr, upload_kinds::kFile, 0, 0))
      state.SkipWithError("not uploaded");
    peak = std::max(peak, StatusKib("VmHWM:"));
    peakAbove = std::max(peakAbove, StatusKib("VmHWM:") - before);
  }
  state.counters["peak_rss_mib"] = static_cast<double>(peakAbove) / 1024.0;
  state.counters["process_peak_mib"] = static_cast<double>(peak) / 1024.0;
  state.counters["sent_mib"] = static_cast<double>(service.BytesReceived()) / (1 << 20);
  state.SetComplexityN(state.range(0));
  ProcessValues::Reset();
}
BENCHMARK(BM_FolderUpload)
    ->Arg(32)
    ->Arg(64)
    ->Arg(128)
    ->Arg(256)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

QN_BENCHMARK_MAIN_WITH_GROWTH()
