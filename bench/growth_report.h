#pragma once
// The main of the benchmark programs that show how a cost grows with its input. After the
// usual table, every benchmark run at several sizes gets one line a step: how many times larger
// the input became and how many times longer the run took. Linear work keeps the two close;
// quadratic work shows the square of the size step.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

class GrowthReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, counters as columns.
  GrowthReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      // The size is the complexity argument, else the last argument of the name.
      std::string args = run.run_name.args;
      size_t slash = args.rfind('/');
      std::string family = run.run_name.function_name;
      if (slash != std::string::npos) family += "/" + args.substr(0, slash);
      double size = run.complexity_n > 0
                        ? static_cast<double>(run.complexity_n)
                        : std::strtod(args.substr(slash == std::string::npos ? 0 : slash + 1).c_str(),
                                      nullptr);
      if (size <= 0) continue;
      Family* f = nullptr;
      for (Family& existing : families_) {
        if (existing.name == family) f = &existing;
      }
      if (!f) f = &families_.emplace_back(Family{family, {}});
      f->points.push_back({size, run.GetAdjustedRealTime()});
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    bool header = false;
    for (const Family& f : families_) {
      if (f.points.size() < 2) continue;
      if (!header) {
        std::printf("\n%-52s %24s %12s %10s\n", "growth", "size", "time", "time/size");
        header = true;
      }
      for (size_t i = 1; i < f.points.size(); ++i) {
        const Point& a = f.points[i - 1];
        const Point& b = f.points[i];
        double sizeStep = b.size / a.size;
        double timeStep = a.time > 0 ? b.time / a.time : 0;
        char sizes[64];
        std::snprintf(sizes, sizeof sizes, "%.0f -> %.0f (x%.1f)", a.size, b.size, sizeStep);
        std::printf("%-52s %24s %11.1fx %10.2f\n", f.name.c_str(), sizes, timeStep,
                    timeStep / sizeStep);
      }
    }
    std::fflush(stdout);
  }

 private:
  struct Point {
    double size;
    double time;
  };
  struct Family {
    std::string name;
    std::vector<Point> points;
  };
  std::vector<Family> families_;
};

#define QN_GROWTH_BENCHMARK_MAIN()                                   \
  int main(int argc, char** argv) {                                  \
    benchmark::Initialize(&argc, argv);                              \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    GrowthReporter reporter;                                         \
    benchmark::RunSpecifiedBenchmarks(&reporter);                    \
    benchmark::Shutdown();                                           \
    return 0;                                                        \
  }
