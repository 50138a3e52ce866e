// The document written back as XHTML at four sizes (256 KB to 4 MB of markup), beside
// libxml2's bare parse of the same bytes in the same run: the whole output (element markup,
// its parse into markup nodes, the output passes and the serialiser), indented and compact, and
// the element writer alone. The growth table shows whether output stays linear; the ratio to
// the bare parse is the figure to watch (goal: within 10 times at 1 MB).
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <string>

#include "bench/growth.h"
#include "layout/tree/writer_flags.h"
#include "tests/support/test_document.h"

namespace {

// A page of mixed content of about the given size in bytes.
std::string Page(size_t bytes) {
  std::string body;
  for (int i = 0; body.size() < bytes; ++i) {
    const std::string n = std::to_string(i);
    body += "<h2 id=\"s" + n + "\">Section " + n + "</h2>\n"
            "<p class=\"lead\">Some <b>bold</b> and <i>caf\xC3\xA9</i> text, a <a href=\"x" + n +
            ".html?a=1&amp;b=2\">link</a>,\n  a line<br/>break &amp; &#160;space.</p>\n"
            "<!-- note " + n + " -->\n"
            "<ul>\n  <li>one</li>\n  <li>two <em>more</em></li>\n</ul>\n"
            "<div><p>inner &lt;text&gt;</p></div>\n"
            "<table border=\"1\"><tr><td>1</td><td>2</td></tr></table>\n"
            "<blockquote><p>quoted</p></blockquote>\n";
  }
  return "<html><head><title>t</title><style>p.lead { color: red }</style></head><body>" + body +
         "</body></html>";
}

constexpr int64_t kKiB = 1024;

void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t kib : {256, 1024, 2048, 4096}) b->Arg(kib * kKiB);
  b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

void BM_Libxml2BareParse(benchmark::State& state) {
  const std::string page = Page(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    xmlDocPtr doc = xmlReadMemory(page.data(), static_cast<int>(page.size()), nullptr, "UTF-8",
                                  XML_PARSE_NONET);
    if (!doc) state.SkipWithError("not parsed");
    xmlFreeDoc(doc);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(page.size()));
  state.SetComplexityN(static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_Libxml2BareParse)->Apply(Sizes);

void Output(benchmark::State& state, int flags) {
  const std::string page = Page(static_cast<size_t>(state.range(0)));
  TestDocument doc;
  if (!doc.window.LoadDocument(page.c_str())) state.SkipWithError("load failed");
  size_t written = 0;
  for (auto _ : state) {
    CString out;
    doc.window.GetDocumentMarkup(out, flags);
    written = out.str().size();
  }
  state.counters["written_bytes"] = static_cast<double>(written);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(page.size()));
  state.SetComplexityN(static_cast<int64_t>(page.size()));
}

void BM_OutputCompact(benchmark::State& state) { Output(state, writer_flags::kCompact); }
BENCHMARK(BM_OutputCompact)->Apply(Sizes);

void BM_OutputIndented(benchmark::State& state) { Output(state, writer_flags::kIndent); }
BENCHMARK(BM_OutputIndented)->Apply(Sizes);

void BM_ElementMarkupOnly(benchmark::State& state) {
  const std::string page = Page(static_cast<size_t>(state.range(0)));
  TestDocument doc;
  if (!doc.window.LoadDocument(page.c_str())) state.SkipWithError("load failed");
  for (auto _ : state) {
    StrBuf out;
    doc.window.document.root->WriteMarkup(out, 0, writer_flags::kCompact);
    benchmark::DoNotOptimize(out.GetLength());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(page.size()));
  state.SetComplexityN(static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_ElementMarkupOnly)->Apply(Sizes);

}  // namespace

QN_BENCHMARK_MAIN_WITH_GROWTH();
