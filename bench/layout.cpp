// Loading and laying out generated pages (headings, paragraphs with inline markup that wrap over
// several lines, lists of several marker kinds, nested and definition lists, pictures, small
// tables, some with spanning cells, percentages and captions) of 64 KB, 256 KB, 1 MB and 4 MB at a width of 800 pixels,
// with the installed fonts. Stages: the whole load (parse, tree, style and the first layout), a
// layout of the loaded page again (the pieces of split lines joined first, then broken again),
// a layout that places without measuring (what typing runs up the tree), and the load of one
// paragraph of plain words as long as the page (a pasted text file), broken into its lines.
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <string>

#include "bench/growth.h"
#include "bench/layout_document.h"
#include "layout/tree/element.h"
#include "layout/tree/element_drawing.h"

namespace {

constexpr LONG kWidth = 800;

std::string Page(size_t bytes) {
  static const char* const kWords[] = {"layout", "of",   "the",  "document", "measures", "each",
                                       "run",    "once", "per",  "font",     "and",      "width",
                                       "lines",  "wrap", "here", "again"};
  std::string body;
  for (int i = 0; body.size() < bytes; ++i) {
    const std::string n = std::to_string(i);
    std::string text;
    for (int w = 0; w < 48; ++w) text += std::string(kWords[(i + w * 7) % 16]) + " ";
    body += "<h2>Section " + n + "</h2>\n<p>" + text.substr(0, 120) + "<b>bold " +
            text.substr(120, 60) + "</b> and <i>italic <a href=\"x" + n + ".html\">link</a> " +
            text.substr(180, 40) + "</i> " + text.substr(220) + "</p>\n<ul><li>" +
            text.substr(0, 50) + "</li><li>two <em>more</em></li></ul>\n"
            "<table border=\"1\"><tr><th>h</th><th>k</th></tr><tr><td>" + text.substr(0, 30) +
            "</td><td>2</td></tr></table>\n";
    // Every few sections: numbered and lettered lists, a nested one, a definition list,
    // pictures (one address, loaded once) and a table of spanning cells with a caption.
    if (i % 4 == 0) {
      body += "<ol style=\"list-style-type: " + std::string(i % 8 ? "upper-roman" : "lower-alpha") +
              "\"><li>" + text.substr(0, 40) + "</li><li>" + text.substr(40, 40) +
              "<ul><li>nested " + n + "</li></ul></li></ol>\n<dl><dt>term " + n + "</dt><dd>" +
              text.substr(80, 60) + "</dd></dl>\n<p><img src=\"picture.png\" width=\"60\" "
              "height=\"40\"/> " + text.substr(0, 60) + " <img src=\"picture.png\"/></p>\n"
              "<table width=\"80%\" cellspacing=\"2\"><caption>" + text.substr(0, 20) +
              "</caption><tr><td colspan=\"2\">" + text.substr(20, 40) + "</td><td rowspan=\"2\">" +
              text.substr(60, 20) + "</td></tr><tr><td width=\"30%\">a</td><td>" +
              text.substr(100, 50) + "</td></tr></table>\n";
    }
  }
  return "<html><head><style>p { margin: 6px 0 } h2 { font-size: 150% }</style></head><body>" +
         body + "</body></html>";
}

// One paragraph of words, one text run before it is broken into lines.
std::string LongParagraph(size_t bytes) {
  std::string text;
  text.reserve(bytes + 16);
  for (int i = 0; text.size() < bytes; ++i) text += "word" + std::to_string(i % 97) + " ";
  return "<html><body><p>" + text + "</p></body></html>";
}

// The pages at the width of the benchmark.
class Document : public qnbench::LayoutDocument {
 public:
  Document() : LayoutDocument(kWidth) {}
};

void SetSize(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
  state.SetComplexityN(static_cast<int64_t>(bytes));
}

}  // namespace

static void BM_LoadAndLayOut(benchmark::State& state) {
  const std::string page = Page(static_cast<size_t>(state.range(0)) * 1024);
  Document doc;
  for (auto _ : state) {
    if (!doc.Load(page)) state.SkipWithError("load failed");
  }
  SetSize(state, page.size());
}

static void BM_LayOutAgain(benchmark::State& state) {
  const std::string page = Page(static_cast<size_t>(state.range(0)) * 1024);
  Document doc;
  if (!doc.Load(page)) state.SkipWithError("load failed");
  for (auto _ : state) doc.document().Reformat(0, nullptr);
  SetSize(state, page.size());
}

static void BM_LayOutAgainUnjoined(benchmark::State& state) {
  const std::string page = Page(static_cast<size_t>(state.range(0)) * 1024);
  Document doc;
  if (!doc.Load(page)) state.SkipWithError("load failed");
  doc.document().noMergeBeforeLayout = TRUE;
  for (auto _ : state) doc.document().Reformat(0, nullptr);
  SetSize(state, page.size());
}

static void BM_PlaceWithoutMeasuring(benchmark::State& state) {
  const std::string page = Page(static_cast<size_t>(state.range(0)) * 1024);
  Document doc;
  if (!doc.Load(page)) state.SkipWithError("load failed");
  Element* root = doc.document().root;
  CDC* dc = root->drawing ? root->drawing->memoryDC.get() : nullptr;
  for (auto _ : state) root->CalcLayout(dc, TRUE, FALSE);
  SetSize(state, page.size());
}

static void BM_LoadOneLongParagraph(benchmark::State& state) {
  const std::string page = LongParagraph(static_cast<size_t>(state.range(0)) * 1024);
  Document doc;
  for (auto _ : state) {
    if (!doc.Load(page)) state.SkipWithError("load failed");
  }
  // A page that loads as less than its text would time nothing of the layout.
  if (doc.document().root && doc.document().root->box.bottom < 1000) state.SkipWithError("text lost");
  SetSize(state, page.size());
}

#define QN_LAYOUT_SIZES ->Arg(64)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_LoadAndLayOut) QN_LAYOUT_SIZES;
BENCHMARK(BM_LayOutAgain) QN_LAYOUT_SIZES;
BENCHMARK(BM_LayOutAgainUnjoined) QN_LAYOUT_SIZES;
BENCHMARK(BM_PlaceWithoutMeasuring) QN_LAYOUT_SIZES;
BENCHMARK(BM_LoadOneLongParagraph) QN_LAYOUT_SIZES;

int main(int argc, char** argv) {
  // The installed fonts are Qt's: measuring needs an application, on no screen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  return qnbench::RunWithGrowth(argc, argv);
}
