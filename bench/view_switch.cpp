// The control's view switches on pages of 64 KB, 256 KB, 1 MB and 4 MB:
// - BM_SourceAndBack: the WYSIWYG view to the source view and back (the document written
//   indented into the source view, then its text cleaned, parsed and loaded again), beside
//   BM_OutputPlusLoad, the document's indented output plus one load of that text. The goal: the
//   round trip at most 3 times the peer.
// - BM_PreviewPage and BM_ScreenReaderPage: the page of each view made with its built-in sheet,
//   written to its file and shown.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/bench_pages.h"
#include "bench/growth.h"
#include "bench/live_control.h"
#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"
#include "layout/tree/writer_flags.h"

namespace {

void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t kib : {64, 256, 1024, 4096}) b->Arg(kib * 1024);
  b->Unit(benchmark::kMillisecond);
}

struct Page {
  explicit Page(benchmark::State& state) : live(qnbench::SectionPage(static_cast<size_t>(state.range(0)))) {
    created = live.control->IsLiveEditor();
    if (!created) state.SkipWithError("the control was not made");
  }
  void Command(UINT id) { SendMessage(live.control->m_hWnd, WM_COMMAND, id, 0); }
  LiveControl live;
  bool created = false;
};

void BM_SourceAndBack(benchmark::State& state) {
  Page page(state);
  for (auto _ : state) {
    if (!page.created) break;
    page.Command(CTarvoXEditorCtrl::kViewSource);
    page.Command(CTarvoXEditorCtrl::kViewWysiwyg);
    if (page.live.control->viewMode != CTarvoXEditorCtrl::kWysiwyg) state.SkipWithError("the source view stayed");
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SourceAndBack)->Apply(Sizes);

void BM_OutputPlusLoad(benchmark::State& state) {
  Page page(state);
  CXHTML* editor = page.live.control->GetEditor();
  for (auto _ : state) {
    if (!page.created) break;
    CString text;
    editor->GetDocumentMarkup(text, writer_flags::kIndent);
    benchmark::DoNotOptimize(editor->LoadDocument(text));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OutputPlusLoad)->Apply(Sizes);

void BM_PreviewPage(benchmark::State& state) {
  Page page(state);
  for (auto _ : state) {
    if (!page.created) break;
    benchmark::DoNotOptimize(page.live.control->ShowPreviewPage());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PreviewPage)->Apply(Sizes);

void BM_ScreenReaderPage(benchmark::State& state) {
  Page page(state);
  for (auto _ : state) {
    if (!page.created) break;
    benchmark::DoNotOptimize(page.live.control->ShowScreenReaderPage());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScreenReaderPage)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  return qnbench::RunWithGrowth(argc, argv);
}
