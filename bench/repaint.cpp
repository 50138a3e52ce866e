// One keystroke's repaint on pages of 64 KB, 256 KB, 1 MB and 4 MB at 800 pixels with the
// installed fonts: a character inserted into a run on the first screen (and taken out again on
// the next keystroke), the partial update (kind 2) that lays out the run and its ancestors and
// repaints what moved, and the first screen copied out of the back buffer. The repaint's own
// part (RepaintChanged after the same layout) is measured on its own. Both should stay flat in
// the page's size.
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_pages.h"
#include "bench/growth.h"
#include "layout/tree/element.h"
#include "layout/tree/element_drawing.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "tests/support/test_document.h"

namespace {

constexpr LONG kWidth = 800;
constexpr LONG kScreen = 600;

void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t kib : {64, 256, 1024, 4096}) b->Arg(kib * 1024);
  b->Unit(benchmark::kMicrosecond)->UseManualTime();
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

struct Typing {
  TestDocument doc;
  CDC screen;
  CBitmap pixels;
  Element* run = nullptr;

  explicit Typing(size_t bytes) {
    doc.window.document.viewRect = RECT{0, 0, kWidth, kScreen};
    screen.CreateCompatibleDC(nullptr);
    pixels.CreateCompatibleBitmap(&screen, kWidth, kScreen);
    screen.SelectObject(&pixels);
    if (!doc.window.LoadDocument(qnbench::SectionPage(bytes).c_str())) return;
    Element* root = doc.window.document.root;
    ShowFirstScreen();
    // The first run of the second section's first paragraph: on the first screen.
    int paragraphs = 0;
    for (Element* e = root; e; e = NextInSubtree(e, root)) {
      if (e->tagCode == tag_code::kP && ++paragraphs == 4) {
        run = e->firstChild;
        break;
      }
    }
  }
  Element* Root() { return doc.window.document.root; }
  void ShowFirstScreen() { Root()->CopyBackBuffer(&screen, 0, 0, kWidth, kScreen, 0, 0); }
  // Odd keystrokes insert a letter after the run's fifth character, even ones take it out.
  void ChangeText(bool insert) {
    if (insert) {
      run->caretOffset = 5;
      run->SetText("x");
    } else {
      run->text.Delete(5, 1);
    }
    run->changed = 255;
  }
};

// The page of the benchmark's size, or null (the benchmark skipped) without a run to type into.
std::unique_ptr<Typing> Start(benchmark::State& state) {
  auto typing = std::make_unique<Typing>(static_cast<size_t>(state.range(0)));
  if (typing->run) return typing;
  state.SkipWithError("no run on the first screen");
  return nullptr;
}

void BM_KeystrokeToScreen(benchmark::State& state) {
  auto typing = Start(state);
  if (!typing) return;
  bool insert = true;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    typing->ChangeText(insert);
    typing->run->NotifyParentLayout(2);
    typing->ShowFirstScreen();
    state.SetIterationTime(Seconds(start));
    insert = !insert;
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_KeystrokeToScreen)->Apply(Sizes);

// The steps of the partial update taken apart: the layout up the tree untimed, the repaint
// timed.
void BM_RepaintChanged(benchmark::State& state) {
  auto typing = Start(state);
  if (!typing) return;
  bool insert = true;
  for (auto _ : state) {
    typing->ChangeText(insert);
    typing->run->GetAreaInfo();
    typing->run->UpdateLayout(TRUE);
    auto start = std::chrono::steady_clock::now();
    typing->Root()->RepaintChanged();
    state.SetIterationTime(Seconds(start));
    insert = !insert;
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RepaintChanged)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  // The installed fonts are Qt's: measuring needs an application, on no screen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  return qnbench::RunWithGrowth(argc, argv);
}
