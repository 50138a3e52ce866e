// Times of the markup road: the input clean-up of a whole document, the node tree's parse and
// write, and the output passes over wide and deep trees. Every step walks the tree in loops and
// touches each node a bounded number of times: the time per element stays flat as the document
// grows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "editing/markup/markup_node.h"
#include "editing/markup/markup_pass_order.h"
#include "tests/support/test_document.h"

namespace {

// A document of mixed content, `blocks` blocks long: paragraphs with formatting, links,
// entities and comments, lists, tables with a stray text, custom elements, empty formatting.
std::string Document(int blocks) {
  std::string body;
  for (int i = 0; i < blocks; ++i) {
    std::string n = std::to_string(i);
    switch (i % 4) {
      case 0:
        body += "<p class=\"c" + n + "\" style=\"x\">Some <b>bold</b><b>er</b> and <i>caf&eacute;</i>&nbsp;text <a href=\"h" +
                n + "\">link</a><span></span><!-- note " + n + " --></p>\n";
        break;
      case 1:
        body += "<ul><li>one <font>" + n + "</font></li><li>two<br/></li></ul><blockquote>quote</blockquote>\n";
        break;
      case 2:
        body += "<table><tr><td align=\"left\">cell " + n + "</td>stray<td><p>x</p>y</td></tr></table>\n";
        break;
      default:
        body += "<div><x-note>custom " + n + "</x-note><p><h2>heading</h2></p><dl><dt>t</dt><dd>d</dd></dl></div>\n";
    }
  }
  return "<html><head><title>t</title></head><body>" + body + "</body></html>";
}

void Report(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.SetComplexityN(state.range(0));
}

void BM_CleanUpMarkup(benchmark::State& state, int flags) {
  TestDocument test;
  test.control.Options = cleanup_options::kUnwrapCustomElements;
  const std::string text = Document(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CString copy(text);
    benchmark::DoNotOptimize(test.window.document.CleanUpMarkup(copy, flags));
  }
  Report(state, text.size());
}

void BM_ParseAndSerialize(benchmark::State& state) {
  const std::string text = Document(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    MarkupNode root("body", nullptr);
    root.ParseMarkup(text.c_str(), 0);
    StrBuf out;
    root.Serialize(out, 0, markup_writer::kIndent);
    benchmark::DoNotOptimize(out.GetBuffer());
  }
  Report(state, text.size());
}

// The output passes and the writer on a tree built directly: wide (the document above) or
// deep (a chain of div and b elements as deep as the size, deeper than a parse would give).
void BM_OutputPasses(benchmark::State& state, bool deep) {
  int size = static_cast<int>(state.range(0));
  const std::string text = Document(size);
  for (auto _ : state) {
    state.PauseTiming();
    auto root = std::make_unique<MarkupNode>("body", nullptr);
    if (deep) {
      MarkupNode* n = root.get();
      for (int i = 0; i < size; ++i) n = n->AppendChild(n->NewNode(i % 2 ? "b" : "div"));
      n->AppendChild(n->NewNode(""))->text = "deep";
    } else {
      root->ParseMarkup(text.c_str(), 0);
    }
    state.ResumeTiming();
    RunOutputCleanUpPasses(*root);
    StrBuf out;
    root->Serialize(out, 0, markup_writer::kCompact);
    benchmark::DoNotOptimize(out.GetBuffer());
    state.PauseTiming();
    root.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(size);
}

}  // namespace

#define QN_MARKUP_SIZES(b) b->RangeMultiplier(8)->Range(64, 32768)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN)

QN_MARKUP_SIZES(BENCHMARK_CAPTURE(BM_CleanUpMarkup, value_load, 8));
QN_MARKUP_SIZES(BENCHMARK_CAPTURE(BM_CleanUpMarkup, paste, 2));
QN_MARKUP_SIZES(BENCHMARK(BM_ParseAndSerialize));
QN_MARKUP_SIZES(BENCHMARK_CAPTURE(BM_OutputPasses, wide, false));
QN_MARKUP_SIZES(BENCHMARK_CAPTURE(BM_OutputPasses, deep, true));

BENCHMARK_MAIN();
