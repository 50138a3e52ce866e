// Per-operation times of selector matching and of restyling a document under a style sheet.
#include <benchmark/benchmark.h>

#include <string>

#include "layout/css/css_loader.h"
#include "layout/css/css_selector.h"
#include "layout/css/selector_match.h"
#include "layout/css/style_rule.h"
#include "layout/kinds/element_factory.h"
#include "layout/style/style_cascade.h"
#include "layout/tree/element.h"
#include "tests/support/test_document.h"

namespace {

// body > div.section* > (p > b, ul > li*), on the shared test document.
struct Page : TestDocument {
  // Each section adds nine elements: div, p, b, ul and five li. BM_RestyleDocument relies on that
  // count, so a change to this tree must be carried over to the 9 there.
  explicit Page(int sections) {
    MakeBody();
    for (int i = 0; i < sections; ++i) {
      Element* div = Add(body, "div");
      div->attributes.Set("class", i % 2 ? "section odd" : "section");
      Add(Add(div, "p"), "b");
      Element* ul = Add(div, "ul");
      for (int j = 0; j < 5; ++j) Add(ul, "li");
    }
    window.document.activeRules = new StyleSheet;
    window.document.editorRules = new StyleSheet;
    std::string sheet;
    // These 50 rules hold 100 selectors that match nothing, as no element has a class c0 to c49 or
    // x0 to x49. They load the matcher with near misses on p and li; the two rules added after the
    // loop do match.
    for (int i = 0; i < 50; ++i) {
      sheet += ".c" + std::to_string(i) + " p, div.section > ul li.x" + std::to_string(i) +
               " { color: red }\n";
    }
    sheet += "div.odd p b { font-weight: normal } ul li { margin-left: 4px }";
    ParseStyleSheetText(*window.document.activeRules, sheet);
  }
};

}  // namespace

static void BM_ParseSelector(benchmark::State& state) {
  for (auto _ : state) {
    ParsedSelector parsed;
    benchmark::DoNotOptimize(ParseStyleSelector("div.section > ul li.item[title='a b']", parsed));
  }
}
BENCHMARK(BM_ParseSelector);

static void BM_RestyleDocument(benchmark::State& state) {
  Page page(static_cast<int>(state.range(0)));
  // The page is built once, outside the timing, and every pass restyles the same tree from the
  // body down.
  for (auto _ : state) cascade::StyleChanged(*page.body, 1);
  state.SetItemsProcessed(state.iterations() * state.range(0) * 9);  // elements per section
  state.SetComplexityN(state.range(0) * 9);
}
// Sizes 10, 100, 1000 and 10000 sections, thus 90 to 90000 elements below the body.
BENCHMARK(BM_RestyleDocument)
    ->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_MAIN();
