// The main road as a host runs it, beside Qt's rich-text engine and litehtml in the same run:
// the clean-up of the input, the load (parse, tree and style) with the default style sheet, the
// first layout at 800 pixels, the first screen of 800 x 600 painted, and the compact output; then
// a second layout of the same document and the tear-down. Two pages at 256 KB, 1 MB, 2 MB and
// 4 MB: the same section repeated, and varied text whose words seldom repeat, as in real
// documents. Each engine's run prints its stages as counters (milliseconds), the peak resident
// memory it took per MB of input and, for the engine's own tree, its heap bytes per element;
// the table at the end puts each stage beside the faster peer.
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bench/growth.h"
#include "bench/pages.h"
#include "bench/road/road_stages.h"
#include "layout/tree/element.h"
#include "layout/tree/tree_walk.h"
#include "layout/tree/writer_flags.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font_source.h"
#include "tests/support/test_document.h"

namespace {

constexpr LONG kWidth = 800;
constexpr LONG kScreen = 600;
constexpr int kCleanUpFlags = 8;  // what the control's Value setter asks for

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

size_t CountElements(Element* root) {
  size_t count = 1;
  for (Element* e = root; (e = NextInSubtree(e, root));) ++count;
  return count;
}

RoadStages RunQuillnoteRoad(const std::string& page, const std::string& css) {
  RoadStages stages;
  // Every run measures its text afresh, as a host's first document does: widths kept from the
  // run before would make the first layout of a small page a second one.
  ResetFontSource();
  auto road = std::make_unique<TestDocument>();
  DOCUMENT& doc = road->window.document;
  doc.viewRect = RECT{0, 0, kWidth, kScreen};
  // As the control does with an empty CSS property.
  doc.LoadStyleSheet(css.c_str(), 0, 1, 0);
  doc.CopyStyles(doc.activeRules, doc.masterRules, FALSE);
  doc.usingDefaultCSS = TRUE;
  CString text = page.c_str();
  CDC screen;
  CBitmap pixels;
  screen.CreateCompatibleDC(nullptr);
  pixels.CreateCompatibleBitmap(&screen, kWidth, kScreen);
  screen.SelectObject(&pixels);
  PeakMemory memory;
  memory.Start();

  auto start = Clock::now();
  doc.CleanUpMarkup(text, kCleanUpFlags);
  stages.cleanUp = Since(start);

  start = Clock::now();
  if (!road->window.LoadDocument(text)) return {};
  double load = Since(start);
  stages.layout = doc.lastReformatSeconds;
  stages.load = load - stages.layout;

  start = Clock::now();
  doc.root->CopyBackBuffer(&screen, 0, 0, kWidth, kScreen, 0, 0);
  stages.firstScreen = Since(start);

  start = Clock::now();
  CString out;
  road->window.GetDocumentMarkup(out, writer_flags::kCompact);
  stages.output = Since(start);
  benchmark::DoNotOptimize(out.GetLength());
  stages.peakBytes = memory.Peak();

  doc.Reformat(0, nullptr);
  stages.relayout = doc.lastReformatSeconds;

  // The tree's own bytes: the back buffer follows the view, not the document, so it goes first.
  const size_t elements = CountElements(doc.root);
  doc.root->ReleaseCDC();
  const size_t withTree = HeapBytesInUse();
  start = Clock::now();
  doc.DeleteTree();
  double deleteTree = Since(start);
  stages.heapBytesPerElement =
      static_cast<double>(withTree - HeapBytesInUse()) / static_cast<double>(elements);

  start = Clock::now();
  road.reset();
  stages.teardown = deleteTree + Since(start);
  return stages;
}

// --- the runs and the table beside the peers ---

using RoadRunner = std::function<RoadStages(const std::string& page, const std::string& css)>;

struct Engine {
  const char* name;
  RoadRunner run;
};
struct PageKind {
  const char* name;
  std::string (*make)(size_t bytes);
};

const Engine kEngines[] = {{"Quillnote", RunQuillnoteRoad},
                           {"Qt", RunQtRoad},
                           {"litehtml", RunLitehtmlRoad}};
const PageKind kPages[] = {{"repeated", qnbench::Page}, {"varied", qnbench::VariedPage}};

// Stage averages by page, size and engine.
std::map<std::tuple<std::string, int64_t, std::string>, RoadStages> results;

constexpr double kMegabyte = 1024.0 * 1024.0;

void RunRoad(benchmark::State& state, const Engine& engine, const PageKind& kind) {
  const std::string page = kind.make(static_cast<size_t>(state.range(0)));
  const std::string css = DefaultStyleSheet();
  RoadStages sum;
  double peak = 0;
  int runs = 0;
  for (auto _ : state) {
    RoadStages s = engine.run(page, css);
    if (s.load < 0) {
      state.SkipWithError("load failed");
      return;
    }
    state.SetIterationTime(s.Road());
    double* fields[] = {&sum.cleanUp,     &sum.load,     &sum.layout,   &sum.firstScreen,
                        &sum.output,      &sum.relayout, &sum.teardown, &sum.heapBytesPerElement};
    const double values[] = {s.cleanUp, s.load,     s.layout,   s.firstScreen,
                             s.output,  s.relayout, s.teardown, s.heapBytesPerElement};
    for (size_t i = 0; i < std::size(fields); ++i)
      *fields[i] = values[i] < 0 ? -1 : (runs == 0 ? 0 : *fields[i]) + values[i];
    peak = std::max(peak, s.peakBytes);
    ++runs;
  }
  RoadStages mean = sum;
  for (double* f : {&mean.cleanUp, &mean.load, &mean.layout, &mean.firstScreen, &mean.output,
                    &mean.relayout, &mean.teardown, &mean.heapBytesPerElement})
    if (*f >= 0) *f /= runs;
  mean.peakBytes = peak;
  results[{kind.name, state.range(0), engine.name}] = mean;

  const std::pair<const char*, double> counters[] = {
      {"cleanup_ms", mean.cleanUp},   {"load_ms", mean.load},
      {"layout_ms", mean.layout},     {"screen_ms", mean.firstScreen},
      {"output_ms", mean.output},     {"relayout_ms", mean.relayout},
      {"teardown_ms", mean.teardown}};
  for (const auto& [name, seconds] : counters)
    if (seconds >= 0) state.counters[name] = seconds * 1000.0;
  state.counters["peak_MB_per_MB"] = peak / kMegabyte / (static_cast<double>(page.size()) / kMegabyte);
  if (mean.heapBytesPerElement >= 0) state.counters["heap_B_per_element"] = mean.heapBytesPerElement;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(page.size()));
  state.SetComplexityN(static_cast<int64_t>(page.size()));
}

void PrintBesidePeers() {
  struct Row {
    const char* name;
    double RoadStages::*stage;
  };
  const Row rows[] = {{"clean-up", &RoadStages::cleanUp},     {"load", &RoadStages::load},
                      {"layout", &RoadStages::layout},         {"first screen", &RoadStages::firstScreen},
                      {"output", &RoadStages::output},         {"second layout", &RoadStages::relayout},
                      {"tear-down", &RoadStages::teardown}};
  auto ms = [](double seconds) {
    char text[32];
    if (seconds < 0) return std::string("-");
    std::snprintf(text, sizeof text, "%.1f", seconds * 1000.0);
    return std::string(text);
  };
  std::printf("\nThe road beside the peers (ms; x = Quillnote's time over the faster peer's):\n");
  for (const PageKind& kind : kPages) {
    for (int64_t kib : {256, 1024, 2048, 4096}) {
      auto find = [&](const char* engine) -> const RoadStages* {
        auto it = results.find({kind.name, kib * 1024, engine});
        return it == results.end() ? nullptr : &it->second;
      };
      const RoadStages *ours = find("Quillnote"), *qt = find("Qt"), *lite = find("litehtml");
      if (!ours || !qt || !lite) continue;
      std::printf("  %s page, %lld KB%*s %10s %10s %10s %8s\n", kind.name,
                  static_cast<long long>(kib), 14 - static_cast<int>(std::string(kind.name).size()),
                  "", "Quillnote", "Qt", "litehtml", "x");
      // The ratio is to the faster peer that has the stage, or to the one given.
      auto line = [&](const char* name, double a, double b, double c, double given = -1) {
        double peer = given >= 0 ? given : b < 0 ? c : (c < 0 ? b : std::min(b, c));
        char ratio[16] = "-";
        if (a >= 0 && peer > 0) std::snprintf(ratio, sizeof ratio, "%.2f", a / peer);
        std::printf("    %-26s %10s %10s %10s %8s\n", name, ms(a).c_str(), ms(b).c_str(),
                    ms(c).c_str(), ratio);
      };
      for (const Row& row : rows) line(row.name, ours->*row.stage, qt->*row.stage, lite->*row.stage);
      // litehtml measures its text while it loads, Quillnote while it lays out: the two stages
      // together do the same work in every engine.
      auto loadAndLayout = [](const RoadStages* s) { return s->load + s->layout; };
      line("load + layout", loadAndLayout(ours), loadAndLayout(qt), loadAndLayout(lite));
      // litehtml writes no output: the road is put beside Qt's.
      line("road (x to Qt)", ours->Road(), qt->Road(), lite->Road(), qt->Road());
      double mb = static_cast<double>(kib) / 1024.0;
      std::printf("    %-26s %10.1f %10.1f %10.1f\n", "peak MB per MB of input",
                  ours->peakBytes / kMegabyte / mb, qt->peakBytes / kMegabyte / mb,
                  lite->peakBytes / kMegabyte / mb);
      std::printf("    %-26s %10.0f\n", "heap bytes per element", ours->heapBytesPerElement);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The installed fonts are Qt's: measuring needs an application, on no screen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  for (const PageKind& kind : kPages) {
    for (const Engine& engine : kEngines) {
      std::string name = std::string(engine.name) + "/" + kind.name;
      auto* b = benchmark::RegisterBenchmark(name.c_str(), [&engine, &kind](benchmark::State& s) {
        RunRoad(s, engine, kind);
      });
      for (int64_t kib : {256, 1024, 2048, 4096}) b->Arg(kib * 1024);
      b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
    }
  }
  int status = qnbench::RunWithGrowth(argc, argv);
  PrintBesidePeers();
  return status;
}
