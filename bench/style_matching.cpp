// Styling elements as they are made and given attributes, under a style sheet that grows with
// the document: n elements under n rules. Each element is tested only against the rules that
// can match it, so the time per element stays flat; testing every rule would grow with n.
#include <string>

#include "bench/growth.h"
#include "layout/css/css_loader.h"
#include "layout/css/style_rule.h"
#include "layout/tree/element.h"
#include "tests/support/test_document.h"

namespace {

// Rules keyed by class, by id, by tag and by a descendant's class, and a few that may match
// any element. Each subject names its own id, class or tag: rules that share a subject (every
// "div > span") are all tested on every element of it, as in any style engine.
std::string Sheet(int rules) {
  std::string text = "* { margin-top: 1px } [title] { color: blue } :first-child { color: red }\n";
  for (int i = 0; i < rules; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 5) {
      case 0: text += ".c" + n + " { color: red }\n"; break;
      case 1: text += "#i" + n + " { font-weight: bold }\n"; break;
      case 2: text += "div.c" + n + " > #i" + n + " { font-style: italic }\n"; break;
      case 3: text += "t" + n + " { text-align: center }\n"; break;
      default: text += "div .c" + n + " em, p#i" + n + " { color: green }\n"; break;
    }
  }
  return text;
}

struct StyledPage : TestDocument {
  explicit StyledPage(int rules) {
    MakeBody();
    window.document.activeRules = new StyleSheet;
    window.document.editorRules = new StyleSheet;
    ParseStyleSheetText(*window.document.activeRules, Sheet(rules));
    ParseStyleSheetText(*window.document.editorRules, ".editor-mark { color: gray }");
  }
};

// n elements: a div with a class holding a span with an id, each styled when made and again
// when its attribute is set.
void BM_StyleElementsUnderRules(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  StyledPage page(n);
  for (auto _ : state) {
    for (int i = 0; i < n / 2; ++i) {
      Element* div = page.Add(page.body, "div");
      div->SetAttribute("class", CString("c" + std::to_string(i) + " section"));
      Element* span = page.Add(div, "span");
      span->SetAttribute("id", CString("i" + std::to_string(i + 1)));
    }
    state.PauseTiming();
    page.body->RemoveChildren(TRUE);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK(BM_StyleElementsUnderRules)
    ->Arg(250)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// One case-insensitive attribute lookup on an element of n attributes, found last.
void BM_GetAttributeNoCase(benchmark::State& state) {
  TestDocument doc;
  doc.MakeBody();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i)
    doc.body->attributes.Set(CString("data-name-" + std::to_string(i)), "value");
  const CString wanted("DATA-NAME-" + std::to_string(n - 1));
  CString value;
  for (auto _ : state) benchmark::DoNotOptimize(doc.body->GetAttributeNoCase(wanted, value));
  state.SetComplexityN(n);
}
BENCHMARK(BM_GetAttributeNoCase)
    ->Arg(8)->Arg(64)->Arg(512)->Arg(4096)->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace

QN_BENCHMARK_MAIN_WITH_GROWTH();
