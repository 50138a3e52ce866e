// Per-operation times of selector matching and of restyling a document under a style sheet.
#include <benchmark/benchmark.h>

#include <string>

#include "control/tarvo_xeditor_ctrl.h"
#include "editing/xhtml.h"
#include "layout/css_loader.h"
#include "layout/css_selector.h"
#include "layout/element.h"
#include "layout/element_factory.h"
#include "layout/selector_match.h"
#include "layout/style_cascade.h"
#include "layout/style_rule.h"

namespace {

// body > div.section* > (p > b, ul > li*)
struct Page {
  CTarvoXEditorCtrl control;
  CXHTML window;
  Element* body = nullptr;

  explicit Page(int sections) {
    window.control = &control;
    window.options = &control.Options;
    body = CreateElement("body", nullptr, nullptr, &window);
    window.document.root = body;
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
    for (int i = 0; i < 50; ++i) {
      sheet += ".c" + std::to_string(i) + " p, div.section > ul li.x" + std::to_string(i) +
               " { color: red }\n";
    }
    sheet += "div.odd p b { font-weight: normal } ul li { margin-left: 4px }";
    ParseStyleSheetText(*window.document.activeRules, sheet);
  }
  ~Page() { control.ResetProcessValues(); }
  Element* Add(Element* parent, const char* tag) {
    Element* e = CreateElement(tag, nullptr, body, &window);
    parent->AppendChild(e);
    return e;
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
  for (auto _ : state) cascade::StyleChanged(*page.body, 1);
  state.SetItemsProcessed(state.iterations() * state.range(0) * 9);  // elements per section
}
BENCHMARK(BM_RestyleDocument)->Arg(10)->Arg(100);
BENCHMARK_MAIN();
