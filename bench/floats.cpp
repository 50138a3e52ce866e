// Pages of floats laid out at four sizes, with fixed metrics at 800 pixels: a picture floated left
// or right in each paragraph (also all inside one div, as page templates wrap their content), a
// tall float beside a run of paragraphs every twenty, and a table with a float in every cell.
// Stages: the whole load, a layout of the loaded page again, and a layout of the root that places
// without measuring (what an edit runs up the tree). The last family piles every float into one
// line, where each float slides past every float before it, as the float rules place it.
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/growth.h"
#include "layout/tree/element.h"
#include "layout/tree/element_drawing.h"
#include "platform/gdi/fixed_font_source.h"
#include "platform/gdi/font_source.h"
#include "tests/support/test_document.h"

namespace {

constexpr LONG kWidth = 800;

std::string Paragraphs(int floats) {
  std::string body;
  for (int i = 0; i < floats; ++i) {
    const char* side = i % 2 ? "right" : "left";
    body += "<p><img src=\"p" + std::to_string(i % 7) + ".png\" width=\"" +
            std::to_string(40 + i % 5 * 10) + "\" height=\"30\" style=\"float: " + side +
            "\"/>Words of paragraph " + std::to_string(i) +
            " wrap beside the picture floated at its side and then run on below it.</p>\n";
    if (i % 20 == 0) body += "<div style=\"float: right; width: 120px; height: 600px\">tall</div>\n";
  }
  return body;
}

std::string Page(const std::string& body) { return "<html><body>" + body + "</body></html>"; }

std::string FloatsDownThePage(int floats) { return Page(Paragraphs(floats)); }
std::string FloatsInOneDiv(int floats) { return Page("<div>" + Paragraphs(floats) + "</div>"); }

std::string FloatsInCells(int floats) {
  std::string rows;
  for (int i = 0; i < floats; i += 2) {
    rows += "<tr><td><img src=\"a.png\" width=\"30\" height=\"30\" style=\"float: left\"/>cell " +
            std::to_string(i) + "</td><td><span style=\"float: right\">f</span>cell " +
            std::to_string(i + 1) + "</td></tr>\n";
  }
  return Page("<table border=\"1\">" + rows + "</table>");
}

std::string FloatsInOneLine(int floats) {
  std::string body;
  for (int i = 0; i < floats; ++i) body += "<div style=\"float: left; width: 20px\">x</div>";
  return Page(body);
}

class Document {
 public:
  Document() { doc_.window.document.viewRect = RECT{0, 0, kWidth, 600}; }
  bool Load(const std::string& page) { return doc_.window.document.LoadDocument(page.c_str()); }
  DOCUMENT& document() { return doc_.window.document; }

 private:
  TestDocument doc_;
};

using PageMaker = std::string (*)(int);

void SetSize(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}

void LoadAndLayOut(benchmark::State& state, PageMaker make) {
  const std::string page = make(static_cast<int>(state.range(0)));
  Document doc;
  for (auto _ : state) {
    if (!doc.Load(page)) state.SkipWithError("load failed");
  }
  SetSize(state);
}

void LayOutAgain(benchmark::State& state, PageMaker make) {
  const std::string page = make(static_cast<int>(state.range(0)));
  Document doc;
  if (!doc.Load(page)) state.SkipWithError("load failed");
  for (auto _ : state) doc.document().Reformat(0, nullptr);
  SetSize(state);
}

void PlaceWithoutMeasuring(benchmark::State& state, PageMaker make) {
  const std::string page = make(static_cast<int>(state.range(0)));
  Document doc;
  if (!doc.Load(page)) state.SkipWithError("load failed");
  Element* root = doc.document().root;
  CDC* dc = root && root->drawing ? root->drawing->memoryDC.get() : nullptr;
  for (auto _ : state) root->CalcLayout(dc, TRUE, FALSE);
  SetSize(state);
}

}  // namespace

static void BM_LoadFloatsDownThePage(benchmark::State& s) { LoadAndLayOut(s, FloatsDownThePage); }
static void BM_LayOutFloatsDownThePageAgain(benchmark::State& s) {
  LayOutAgain(s, FloatsDownThePage);
}
static void BM_PlaceFloatsDownThePage(benchmark::State& s) {
  PlaceWithoutMeasuring(s, FloatsDownThePage);
}
static void BM_LoadFloatsInOneDiv(benchmark::State& s) { LoadAndLayOut(s, FloatsInOneDiv); }
static void BM_PlaceFloatsInOneDiv(benchmark::State& s) {
  PlaceWithoutMeasuring(s, FloatsInOneDiv);
}
static void BM_LoadFloatsInCells(benchmark::State& s) { LoadAndLayOut(s, FloatsInCells); }
static void BM_LoadFloatsInOneLine(benchmark::State& s) { LoadAndLayOut(s, FloatsInOneLine); }

#define QN_FLOAT_SIZES ->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_LoadFloatsDownThePage) QN_FLOAT_SIZES;
BENCHMARK(BM_LayOutFloatsDownThePageAgain) QN_FLOAT_SIZES;
BENCHMARK(BM_PlaceFloatsDownThePage) QN_FLOAT_SIZES;
BENCHMARK(BM_LoadFloatsInOneDiv) QN_FLOAT_SIZES;
BENCHMARK(BM_PlaceFloatsInOneDiv) QN_FLOAT_SIZES;
BENCHMARK(BM_LoadFloatsInCells) QN_FLOAT_SIZES;
BENCHMARK(BM_LoadFloatsInOneLine)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  SetFontSource(std::make_shared<FixedFontSource>());
  return qnbench::RunWithGrowth(argc, argv);
}
