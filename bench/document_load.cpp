// Loading markup into the document at four sizes: a page of mixed content, and one table whose
// header cells give every data cell its "headers". The growth between the sizes shows whether a
// load stays linear in the document.
#include <benchmark/benchmark.h>

#include <string>

#include "layout/css/css_loader.h"
#include "layout/css/style_rule.h"
#include "tests/support/test_document.h"

namespace {

// Each section mixes headings, inline markup, a comment, lists, a table, whitespace between blocks
// and a div with loose text beside a paragraph, so a load meets many kinds of content in equal
// proportion at every size.
std::string MixedPage(int sections) {
  std::string body;
  for (int i = 0; i < sections; ++i) {
    const std::string n = std::to_string(i);
    body += "<h2 id=\"s" + n + "\">Section " + n + "</h2>\n"
            "<p class=\"lead\">Some <b>bold</b> and <i>italic</i> text, a <a href=\"x" + n +
            ".html\">link</a>,\n  a line<br/>break and &#160;space.</p>\n"
            "<!-- note " + n + " -->\n"
            "<ul>\n  <li>one</li>\n  <li>two <em>more</em></li>\n</ul>\n"
            "<div>loose text<p>inner</p></div>\n"
            "<table border=\"1\"><tr><th>h</th><th>k</th></tr>"
            "<tr><td>1</td><td>2</td></tr></table>\n"
            "<blockquote>quoted</blockquote>\n";
  }
  // Two of the three rules use combinators that do match: "div > p" the inner paragraph and "th +
  // th" the second header cell of every table.
  return "<html><head><style>p.lead { color: red } div > p { margin: 0 } th + th { }</style>"
         "</head><body>" + body + "</body></html>";
}

// Every data cell has a header above it and one at the start of its row. With 16 rows there are 17
// in all, holding 20 header cells and 48 data cells.
std::string HeaderTable(int rows) {
  std::string table = "<table><tr><th>row</th><th>a</th><th>b</th><th>c</th></tr>";
  for (int r = 0; r < rows; ++r)
    table += "<tr><th>" + std::to_string(r) + "</th><td>x</td><td>y</td><td>z</td></tr>";
  return "<html><body>" + table + "</table></body></html>";
}

void Run(benchmark::State& state, const std::string& page) {
  TestDocument doc;
  // The master rules are installed once, before the first load and outside the timing; later
  // passes load into the same document.
  doc.window.document.masterRules = new StyleSheet;
  ParseStyleSheetText(*doc.window.document.masterRules, "body { color: black } li { margin: 2px }");
  for (auto _ : state) {
    if (!doc.window.document.LoadDocument(page.c_str())) state.SkipWithError("load failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(page.size()));
  // The fit is over sections or rows, not bytes. Markup grows almost in step with them, apart from
  // the longer numbers.
  state.SetComplexityN(state.range(0));
}

}  // namespace

static void BM_LoadMixedPage(benchmark::State& state) {
  Run(state, MixedPage(static_cast<int>(state.range(0))));
}
// Each size is eight times the one before, so a linear load takes about eight times as long at
// each step.
BENCHMARK(BM_LoadMixedPage)
    ->Arg(8)->Arg(64)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

static void BM_LoadHeaderTable(benchmark::State& state) {
  Run(state, HeaderTable(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_LoadHeaderTable)
    ->Arg(16)->Arg(128)->Arg(1024)->Arg(8192)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
