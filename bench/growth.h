#pragma once
// A main for benchmarks run at growing sizes: besides the usual table it prints, for each
// benchmark family, how much the time grew from one size to the next against how much the size
// grew ("x8.0 size: x8.3 time"). A linear pass keeps the two close; a quadratic one squares the
// first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qnbench {

class GrowthReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred || run.complexity_n <= 0) continue;
      std::string family = run.run_name.function_name;
      if (!order_.count(family)) order_[family] = order_.size();
      points_[family].emplace_back(run.complexity_n, run.GetAdjustedRealTime());
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::vector<std::pair<size_t, std::string>> families;
    for (const auto& [family, index] : order_) families.emplace_back(index, family);
    std::sort(families.begin(), families.end());
    std::printf("\nGrowth from one size to the next (size, then time):\n");
    for (const auto& [index, family] : families) {
      const auto& points = points_[family];
      std::printf("  %-44s", family.c_str());
      for (size_t i = 1; i < points.size(); ++i) {
        double size = static_cast<double>(points[i].first) / static_cast<double>(points[i - 1].first);
        double time = points[i - 1].second > 0 ? points[i].second / points[i - 1].second : 0;
        std::printf("  x%.1f: x%.1f", size, time);
      }
      std::printf("\n");
    }
  }

 private:
  std::map<std::string, size_t> order_;
  std::map<std::string, std::vector<std::pair<int64_t, double>>> points_;
};

inline int RunWithGrowth(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  GrowthReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace qnbench

#define QN_BENCHMARK_MAIN_WITH_GROWTH() \
  int main(int argc, char** argv) { return qnbench::RunWithGrowth(argc, argv); }
