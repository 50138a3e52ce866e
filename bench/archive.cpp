// Packing and unpacking through the archive module beside the system's zip/unzip and
// tar czf/tar xzf, on the same data in the same run, at zlib's default level (6) for all:
// a folder of 125 to 1000 small files, and one large file of 32 to 256 MB.
// Counters: the source's bytes per second, and the process's peak resident size (peak_rss_MB),
// which stays flat in the file size as long as data is streamed.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "net/archive/archive.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;

namespace {

// The three enums are the axes of the benchmark matrix. main crosses them with packing and
// unpacking, which gives 2 x 2 x 2 x 2 = 16 registered benchmarks, each run at four sizes.
enum class Tool { Ours, System };
enum class Format { Zip, Tgz };
enum class Data { SmallFiles, LargeFile };

struct DataSet {
  std::string root;    // holds "data", the folder packed
  // Size of the source files' contents, without names or archive overhead. Throughput is reckoned
  // from it for packing and unpacking alike, so the two rates compare directly.
  std::uint64_t bytes = 0;
};

// Pseudo-random words: text that deflate works on, the same every run.
class TextSource {
 public:
  std::string Next(std::size_t size) {
    static const char* words[] = {"archive ", "quill ", "note ", "editor ", "deflate ",
                                  "block ",   "entry ", "folder\n", "zip ", "tar "};
    std::string text;
    // The longest word has 8 characters, so the loop overshoots by at most 7 and the string never
    // grows past this reservation.
    text.reserve(size + 16);
    while (text.size() < size) {
      // A linear congruential step that wraps modulo 2^64. The word is picked from the high bits
      // because the low bits of such a generator repeat after short periods.
      state_ = state_ * 6364136223846793005u + 1442695040888963407u;
      text += words[(state_ >> 33) % 10];
    }
    text.resize(size);
    return text;
  }

 private:
  std::uint64_t state_ = 42;
};

class Scratch {
 public:
  Scratch() {
    const char* tmp = std::getenv("TMPDIR");
    // A relative TMPDIR is passed over for /tmp, since the system tools run with another working
    // directory. mkdtemp writes the final name over the X's, so the pattern has to be a writable
    // string.
    std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/qn-bench-XXXXXX";
    path_ = ::mkdtemp(pattern.data());
  }
  ~Scratch() {
    // The overload taking an error code keeps a failed removal from throwing out of the
    // destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

Scratch& TheScratch() {
  // Made on first use and removed with all it holds at normal program exit, so data sets outlive
  // the single benchmarks.
  static Scratch scratch;
  return scratch;
}

// Makes each data set once per kind and size and hands the same files to every later benchmark
// that asks, so both tools and both formats work on identical input.
const DataSet& Prepare(Data kind, std::int64_t n) {
  static std::map<std::pair<Data, std::int64_t>, DataSet> made;
  auto found = made.find({kind, n});
  if (found != made.end()) return found->second;
  DataSet set;
  set.root = TheScratch().path() + (kind == Data::SmallFiles ? "/small-" : "/large-") + std::to_string(n);
  TextSource text;
  if (kind == Data::SmallFiles) {
    for (std::int64_t i = 0; i < n; ++i) {
      // Fifty files to a folder: 125 files fill part0 and part1 and put 25 in part2.
      std::string folder = set.root + "/data/part" + std::to_string(i / 50);
      fs::create_directories(folder);
      // Scatters the sizes over 1024 to 8191 bytes, the same in every run. File 0 has 1024 bytes;
      // for file 1 the remainder is 3505, so it has 4529.
      std::string bytes = text.Next(1024 + static_cast<std::size_t>(i * 2654435761u % 7168));
      std::ofstream(folder + "/file" + std::to_string(i) + ".txt", std::ios::binary) << bytes;
      set.bytes += bytes.size();
    }
  } else {
    fs::create_directories(set.root + "/data");
    std::ofstream out(set.root + "/data/large.txt", std::ios::binary);
    // Written a megabyte at a time so that making the file does not itself raise the peak memory
    // that is reported later.
    for (std::int64_t mb = 0; mb < n; ++mb) out << text.Next(1 << 20);
    set.bytes = static_cast<std::uint64_t>(n) << 20;
  }
  // References to map elements stay valid when others are inserted, so callers may keep the result
  // while further sets are made.
  return made[{kind, n}] = set;
}

int ArchiveTypeOf(Format format) { return format == Format::Zip ? kArchiveZip : kArchiveGzip; }

bool Pack(Tool tool, Format format, const DataSet& set, const std::string& archive) {
  if (tool == Tool::Ours)
    return CreateArchive((set.root + "/data").c_str(), archive.c_str(), ArchiveTypeOf(format)) == 1;
  // The system tools run inside the root and are given the relative name "data", which keeps the
  // scratch path out of the entry names.
  if (format == Format::Zip) return RunProgram({"zip", "-q", "-r", archive, "data"}, set.root).exitCode == 0;
  return RunProgram({"tar", "czf", archive, "data"}, set.root).exitCode == 0;
}

bool Unpack(Tool tool, Format format, const std::string& archive, const std::string& target) {
  if (tool == Tool::Ours)
    return ExtractArchive(archive.c_str(), target.c_str(), ArchiveTypeOf(format)) == 1;
  if (format == Format::Zip)
    return RunProgram({"unzip", "-q", "-o", archive, "-d", target}).exitCode == 0;
  // tar -C needs a folder that exists, whereas unzip -d makes its own. This step falls inside the
  // timed part.
  fs::create_directories(target);
  return RunProgram({"tar", "xzf", archive, "-C", target}).exitCode == 0;
}

double PeakResidentMegabytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in kilobytes. It is a high-water mark for this process, without child
  // processes, and never falls from one benchmark to the next.
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Finish(benchmark::State& state, const DataSet& set) {
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(set.bytes));
  state.SetComplexityN(static_cast<std::int64_t>(set.bytes));
  state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}

void BM_Pack(benchmark::State& state, Tool tool, Format format, Data data) {
  const DataSet& set = Prepare(data, state.range(0));
  std::string archive = TheScratch().path() + "/packed";
  for (auto _ : state) {
    state.PauseTiming();
    // zip adds to an archive that is already there, so the old one goes first and every pass
    // writes a new file.
    fs::remove(archive);
    state.ResumeTiming();
    if (!Pack(tool, format, set, archive)) state.SkipWithError("packing failed");
  }
  fs::remove(archive);
  Finish(state, set);
}

void BM_Unpack(benchmark::State& state, Tool tool, Format format, Data data) {
  const DataSet& set = Prepare(data, state.range(0));
  std::string archive = TheScratch().path() + "/to-unpack";
  std::string target = TheScratch().path() + "/unpacked";
  fs::remove(archive);
  // Packed once, ahead of the timed loop, by the same tool that will unpack it. An error reported
  // here keeps the loop from running.
  if (!Pack(tool, format, set, archive)) state.SkipWithError("packing failed");
  for (auto _ : state) {
    state.PauseTiming();
    // Each pass unpacks into an absent folder, so creating files is measured and not overwriting
    // them.
    fs::remove_all(target);
    state.ResumeTiming();
    if (!Unpack(tool, format, archive, target)) state.SkipWithError("unpacking failed");
  }
  fs::remove_all(target);
  fs::remove(archive);
  Finish(state, set);
}

}  // namespace

int main(int argc, char** argv) {
  for (Data data : {Data::SmallFiles, Data::LargeFile}) {
    for (Format format : {Format::Zip, Format::Tgz}) {
      for (Tool tool : {Tool::Ours, Tool::System}) {
        std::string name = std::string(format == Format::Zip ? "zip" : "tgz") + "/" +
                           (tool == Tool::Ours ? "ours" : "system") + "/" +
                           (data == Data::SmallFiles ? "files" : "megabytes");
        // The function pointer serves both as the benchmark body and as the key to its prefix,
        // giving names such as "pack/zip/ours/files".
        for (auto* operation : {&BM_Pack, &BM_Unpack}) {
          auto* b = benchmark::RegisterBenchmark(
              ((operation == &BM_Pack ? "pack/" : "unpack/") + name).c_str(), operation, tool,
              format, data);
          if (data == Data::SmallFiles) b->Arg(125)->Arg(250)->Arg(500)->Arg(1000);
          else b->Arg(32)->Arg(64)->Arg(128)->Arg(256)->Iterations(1);
          // Wall-clock time is used because the system tools work in child processes, whose CPU
          // time is not counted for this one.
          b->Unit(benchmark::kMillisecond)->UseRealTime()->Complexity(benchmark::oN);
        }
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
