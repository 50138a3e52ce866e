// Text measuring and line breaking with the installed fonts, at four sizes each:
// - pages of words that do not repeat (as real documents have), 256 KB to 4 MB at 800 pixels:
//   the load with a cold width cache (parse, tree, style, the first layout, every word shaped),
//   a layout that measures every run again, and a second layout of the loaded page (the pieces
//   of split lines joined, then broken again, nothing measured);
// - one paragraph of "word " repeated, in a box 150 pixels wide (a few words a line);
// - text inside 200 nested spans, 1 to 8 times as much of it, broken over the lines of the view.
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "bench/growth.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"
#include "platform/gdi/font_source.h"
#include "tests/support/test_document.h"

namespace {

constexpr LONG kWidth = 800;

// Words of two to four syllables from a fixed sequence: few of them repeat in a page.
std::string VariedWords(size_t bytes, std::uint32_t seed) {
  static const char* const kSyllables[] = {"ka", "lo", "mer", "tis", "an", "vu", "sel", "dor",
                                           "pi", "qua", "ren", "ost", "bel", "cu", "fa", "gim",
                                           "hy", "jor", "nax", "ple", "rud", "sho", "tek", "wyn"};
  std::string text;
  text.reserve(bytes + 32);
  std::uint32_t state = seed;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  while (text.size() < bytes) {
    const int syllables = 2 + static_cast<int>(next() % 3);
    for (int s = 0; s < syllables; ++s) text += kSyllables[next() % 24];
    text += (next() % 11 == 0) ? ", " : " ";
  }
  return text;
}

std::string VariedPage(size_t bytes) {
  std::string body;
  for (std::uint32_t i = 0; body.size() < bytes; ++i) {
    const std::string words = VariedWords(360, i + 1);
    body += "<h2>" + words.substr(0, 30) + "</h2>\n<p>" + words.substr(0, 140) + "<b>" +
            words.substr(140, 50) + "</b> " + words.substr(190, 60) + "<i>" + words.substr(250, 40) +
            "</i> " + words.substr(290) + "</p>\n<ul><li>" + VariedWords(60, i + 7919) +
            "</li></ul>\n";
  }
  return "<html><body>" + body + "</body></html>";
}

std::string NarrowParagraph(int words) {
  std::string text;
  text.reserve(static_cast<size_t>(words) * 5);
  for (int i = 0; i < words; ++i) text += "word ";
  return "<html><body><div style=\"width: 150px\"><p>" + text + "</p></div></body></html>";
}

std::string NestedSpans(int depth, int textPerSpan) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += "<span>" + VariedWords(static_cast<size_t>(textPerSpan), static_cast<std::uint32_t>(i + 3));
    close += "</span>";
  }
  return "<html><body><p>" + open + close + "</p></body></html>";
}

struct Road {
  TestDocument doc;
  Road() { doc.window.document.viewRect = RECT{0, 0, kWidth, 600}; }
  bool Load(const std::string& page) { return doc.window.document.LoadDocument(page.c_str()); }
  DOCUMENT& document() { return doc.window.document; }
};

void SetSize(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
  state.SetComplexityN(static_cast<int64_t>(bytes));
}

}  // namespace

static void BM_LoadVariedColdWidths(benchmark::State& state) {
  const std::string page = VariedPage(static_cast<size_t>(state.range(0)) * 1024);
  for (auto _ : state) {
    state.PauseTiming();
    ResetFontSource();  // a new Qt source: nothing measured yet
    auto road = std::make_unique<Road>();
    state.ResumeTiming();
    if (!road->Load(page)) state.SkipWithError("load failed");
    state.PauseTiming();
    road.reset();
    state.ResumeTiming();
  }
  SetSize(state, page.size());
}

// A layout that measures every run again (their texts marked changed, nothing kept by the font
// source): what the first layout of a load measures, beside the second layout below.
static void BM_MeasuringLayoutVaried(benchmark::State& state) {
  const std::string page = VariedPage(static_cast<size_t>(state.range(0)) * 1024);
  Road road;
  if (!road.Load(page)) state.SkipWithError("load failed");
  for (auto _ : state) {
    state.PauseTiming();
    ResetFontSource();
    for (Element* e = road.document().root; e; e = NextInSubtree(e, road.document().root)) {
      if (e->tagCode == tag_code::kText) e->changed = 0xFF;
    }
    state.ResumeTiming();
    road.document().Reformat(0, nullptr);
  }
  SetSize(state, page.size());
}

static void BM_SecondLayoutVaried(benchmark::State& state) {
  const std::string page = VariedPage(static_cast<size_t>(state.range(0)) * 1024);
  Road road;
  if (!road.Load(page)) state.SkipWithError("load failed");
  for (auto _ : state) road.document().Reformat(0, nullptr);
  SetSize(state, page.size());
}

static void BM_NarrowParagraph(benchmark::State& state) {
  const std::string page = NarrowParagraph(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Road road;
    if (!road.Load(page)) state.SkipWithError("load failed");
  }
  SetSize(state, page.size());
}

// The size that grows is the text's (the 200 levels of markup stay): a split line makes one piece
// a level it is nested in, whatever the length of the text.
static void BM_TextIn200NestedSpans(benchmark::State& state) {
  const std::string page = NestedSpans(200, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Road road;
    if (!road.Load(page)) state.SkipWithError("load failed");
  }
  SetSize(state, static_cast<size_t>(200 * state.range(0)));
}

#define QN_PAGE_SIZES ->Arg(256)->Arg(1024)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_LoadVariedColdWidths) QN_PAGE_SIZES->Iterations(2);
BENCHMARK(BM_MeasuringLayoutVaried) QN_PAGE_SIZES;
BENCHMARK(BM_SecondLayoutVaried) QN_PAGE_SIZES;
BENCHMARK(BM_NarrowParagraph)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextIn200NestedSpans)->Arg(10)->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The installed fonts are Qt's: measuring needs an application, on no screen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  return qnbench::RunWithGrowth(argc, argv);
}
