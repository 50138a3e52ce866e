// The whole main road at four sizes (256 KB, 1 MB, 2 MB and 4 MB of markup), each beside
// libxml2's bare parse of the same bytes in the same run, with the installed fonts at 800 pixels:
// load (parse, tree, style, first layout) to the first screen painted from the back buffer, the
// paint of the whole document band by band, and the compact output. Counters: the ratio of each
// stage to the bare parse (goals at 1 MB: first screen within 30 times, output within 10), the
// back buffer's bytes held and the process's peak resident size.
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "bench/growth.h"
#include "bench/pages.h"
#include "layout/tree/element.h"
#include "layout/tree/element_drawing.h"
#include "layout/tree/writer_flags.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "tests/support/test_document.h"

namespace {

constexpr LONG kWidth = 800;
constexpr LONG kScreen = 600;

using qnbench::Page;

double PeakResidentMegabytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double BareParseSeconds(const std::string& page) {
  auto start = std::chrono::steady_clock::now();
  xmlDocPtr doc = xmlReadMemory(page.data(), static_cast<int>(page.size()), nullptr, "UTF-8",
                                XML_PARSE_NONET);
  double seconds = Seconds(start);
  xmlFreeDoc(doc);
  return seconds;
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t kib : {256, 1024, 2048, 4096}) b->Arg(kib * 1024);
  b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
}

struct Road {
  TestDocument doc;
  Road() { doc.window.document.viewRect = RECT{0, 0, kWidth, kScreen}; }
  bool Load(const std::string& page) { return doc.window.LoadDocument(page.c_str()); }
  Element* root() { return doc.window.document.root; }
};

void Finish(benchmark::State& state, const std::string& page, double stage, double bare) {
  state.counters["x_bare_parse"] = bare > 0 ? stage / bare : 0;
  state.counters["peak_rss_MB"] = PeakResidentMegabytes();
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(page.size()));
  state.SetComplexityN(static_cast<int64_t>(page.size()));
}

void BM_Libxml2BareParse(benchmark::State& state) {
  const std::string page = Page(static_cast<size_t>(state.range(0)));
  double total = 0;
  for (auto _ : state) {
    double s = BareParseSeconds(page);
    total += s;
    state.SetIterationTime(s);
  }
  Finish(state, page, total, total);
}
BENCHMARK(BM_Libxml2BareParse)->Apply(Sizes);

// Load, layout and the first screen copied out of the back buffer.
void BM_LoadToFirstScreen(benchmark::State& state) {
  const std::string page = Page(static_cast<size_t>(state.range(0)));
  CDC screen;
  CBitmap pixels;
  screen.CreateCompatibleDC(nullptr);
  pixels.CreateCompatibleBitmap(&screen, kWidth, kScreen);
  screen.SelectObject(&pixels);
  double total = 0, bare = 0, painting = 0;
  for (auto _ : state) {
    bare += BareParseSeconds(page);
    Road road;
    auto start = std::chrono::steady_clock::now();
    if (!road.Load(page)) state.SkipWithError("load failed");
    auto loaded = std::chrono::steady_clock::now();
    road.root()->CopyBackBuffer(&screen, 0, 0, kWidth, kScreen, 0, 0);
    painting += Seconds(loaded);
    double s = Seconds(start);
    total += s;
    state.SetIterationTime(s);
  }
  // How much of it the first screen's paint takes (the rest is the load and its layout).
  state.counters["first_paint_ms"] = painting * 1000.0 / static_cast<double>(state.iterations());
  Finish(state, page, total, bare);
}
BENCHMARK(BM_LoadToFirstScreen)->Apply(Sizes);

// Every band of the document painted after a repaint marked them dirty.
void BM_PaintWholeDocument(benchmark::State& state) {
  const std::string page = Page(static_cast<size_t>(state.range(0)));
  Road road;
  if (!road.Load(page)) state.SkipWithError("load failed");
  Element* root = road.root();
  CDC strip;
  CBitmap pixels;
  strip.CreateCompatibleDC(nullptr);
  pixels.CreateCompatibleBitmap(&strip, kWidth, BackBuffer::kBandHeight);
  strip.SelectObject(&pixels);
  LONG height = root->drawing->backBuffer->Height();
  double total = 0, bare = 0;
  for (auto _ : state) {
    bare += BareParseSeconds(page);
    root->Paint(root->drawing->memoryDC.get(), 0, 0, FALSE);
    auto start = std::chrono::steady_clock::now();
    for (LONG top = 0; top < height; top += BackBuffer::kBandHeight)
      root->CopyBackBuffer(&strip, 0, 0, kWidth, BackBuffer::kBandHeight, 0, top);
    double s = Seconds(start);
    total += s;
    state.SetIterationTime(s);
  }
  state.counters["document_height"] = static_cast<double>(height);
  state.counters["back_buffer_MB"] =
      static_cast<double>(root->drawing->backBuffer->BytesHeld()) / (1024.0 * 1024.0);
  Finish(state, page, total, bare);
}
BENCHMARK(BM_PaintWholeDocument)->Apply(Sizes);

void BM_OutputCompact(benchmark::State& state) {
  const std::string page = Page(static_cast<size_t>(state.range(0)));
  Road road;
  if (!road.Load(page)) state.SkipWithError("load failed");
  double total = 0, bare = 0;
  for (auto _ : state) {
    bare += BareParseSeconds(page);
    auto start = std::chrono::steady_clock::now();
    CString out;
    road.doc.window.GetDocumentMarkup(out, writer_flags::kCompact);
    double s = Seconds(start);
    benchmark::DoNotOptimize(out.GetLength());
    total += s;
    state.SetIterationTime(s);
  }
  Finish(state, page, total, bare);
}
BENCHMARK(BM_OutputCompact)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  // The installed fonts are Qt's: measuring needs an application, on no screen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  return qnbench::RunWithGrowth(argc, argv);
}
