// The editing window on pages of 64 KB, 256 KB, 1 MB and 4 MB at 800 x 600 with the installed
// fonts, from the message to the window's pixels: a page scrolled (WM_VSCROLL with
// SB_PAGEDOWN, the bands the new page shows painted and copied), a character typed and
// taken out again (WM_CHAR, the undo step, the partial layout and repaint, the copy), Enter
// and a character typed on another line (each ends an undo step), with and without a pause
// before the key. Each should take at most a frame (16 ms) and stay flat in the page's size.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_pages.h"
#include "bench/growth.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"
#include "tests/support/editing_window.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t kib : {64, 256, 1024, 4096}) b->Arg(kib * 1024);
  b->Unit(benchmark::kMicrosecond)->UseManualTime();
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The installed fonts, not the tests' fixed ones.
struct Window {
  std::unique_ptr<EditingWindow> w;
  explicit Window(size_t bytes) {
    w = std::make_unique<EditingWindow>(kWidth, kHeight);
    ResetFontSource();
    w->Load(qnbench::SectionPage(bytes));
  }
};

void BM_ScrollAPage(benchmark::State& state) {
  Window window(static_cast<size_t>(state.range(0)));
  EditingWindow& w = *window.w;
  int min = 0, max = 0;
  w.view.GetScrollRange(SB_VERT, &min, &max);
  // Pages from the middle of the document down; back to the middle (untimed) at the end.
  const int middle = max / 2;
  w.Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, middle));
  for (auto _ : state) {
    if (w.ScrollPos(SB_VERT) >= max) {
      state.PauseTiming();
      w.Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, middle));
      state.ResumeTiming();
    }
    auto start = std::chrono::steady_clock::now();
    w.Send(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0));
    state.SetIterationTime(Seconds(start));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScrollAPage)->Apply(Sizes);

// The caret after the fifth character of the fourth paragraph's first run, on the first screen;
// false without one.
bool CaretOnTheFirstScreen(EditingWindow& w) {
  Element* root = w.view.document.root;
  Element* run = nullptr;
  int paragraphs = 0;
  for (Element* e = root; e && !run; e = NextInSubtree(e, root))
    if (e->tagCode == tag_code::kP && ++paragraphs == 4) run = e->firstChild;
  if (!run || run->tagCode != tag_code::kText) return false;
  w.view.document.cursorElement = run;
  run->caretOffset = 5;
  w.view.document.UpdateCaret();
  return true;
}

double TimedChar(EditingWindow& w, WPARAM character) {
  auto start = std::chrono::steady_clock::now();
  w.Send(WM_CHAR, character, 1);
  return Seconds(start);
}

// The window on the page with a character typed into a paragraph on the first screen (the
// first change after the load is measured apart below); then each iteration's step, told
// whether it is an odd one, answers the time of the keys it measured.
template <typename Step>
void OnTheFirstScreen(benchmark::State& state, Step step) {
  Window window(static_cast<size_t>(state.range(0)));
  EditingWindow& w = *window.w;
  if (!CaretOnTheFirstScreen(w)) {
    state.SkipWithError("no run on the first screen");
    return;
  }
  w.Send(WM_CHAR, 'x', 1);
  bool odd = false;
  for (auto _ : state) {
    state.SetIterationTime(step(w, odd));
    odd = !odd;
  }
  state.SetComplexityN(state.range(0));
}

// Backspace and a character typed in turn: each keystroke from WM_CHAR to the window's pixels.
void BM_TypedCharacterToPixels(benchmark::State& state) {
  OnTheFirstScreen(state, [](EditingWindow& w, bool odd) { return TimedChar(w, odd ? 'x' : 8); });
}
BENCHMARK(BM_TypedCharacterToPixels)->Apply(Sizes);

// Enter typed after a character: the step of the typing ends and Enter records one of its own.
// The paragraphs are joined again, and the character typed again, between the keys.
void BM_EnterToPixels(benchmark::State& state) {
  OnTheFirstScreen(state, [](EditingWindow& w, bool) {
    const double enter = TimedChar(w, 13);
    w.Send(WM_CHAR, 8, 1);
    w.Send(WM_CHAR, 'x', 1);
    return enter;
  });
}
BENCHMARK(BM_EnterToPixels)->Apply(Sizes);

// A character typed a line below or above the last one typed: a new step begins.
void BM_CharacterOnAnotherLine(benchmark::State& state) {
  OnTheFirstScreen(state, [](EditingWindow& w, bool odd) {
    w.Key(odd ? Qt::Key_Up : Qt::Key_Down);
    return TimedChar(w, 'x');
  });
}
BENCHMARK(BM_CharacterOnAnotherLine)->Apply(Sizes);

// The first character typed after a load: the document is written as loaded (the content and
// undo snapshots) and as changed (ContentChange and the first undo step).
void BM_FirstCharacterAfterLoad(benchmark::State& state) {
  const std::string page = qnbench::SectionPage(static_cast<size_t>(state.range(0)));
  auto w = std::make_unique<EditingWindow>(kWidth, kHeight);
  ResetFontSource();
  for (auto _ : state) {
    w->Load(page);
    if (!CaretOnTheFirstScreen(*w)) {
      state.SkipWithError("no run on the first screen");
      return;
    }
    auto start = std::chrono::steady_clock::now();
    w->Send(WM_CHAR, 'x', 1);
    state.SetIterationTime(Seconds(start));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FirstCharacterAfterLoad)->Apply(Sizes)->Iterations(3);

// The first character typed after a load and a pause of a second (ten timer ticks): the
// document as loaded was written during the pause.
void BM_FirstCharacterAfterLoadAndAPause(benchmark::State& state) {
  const std::string page = qnbench::SectionPage(static_cast<size_t>(state.range(0)));
  auto w = std::make_unique<EditingWindow>(kWidth, kHeight);
  ResetFontSource();
  for (auto _ : state) {
    w->Load(page);
    if (!CaretOnTheFirstScreen(*w)) {
      state.SkipWithError("no run on the first screen");
      return;
    }
    for (int tick = 0; tick < 10; ++tick) w->Send(WM_TIMER, w->view.timerId);
    state.SetIterationTime(TimedChar(*w, 'x'));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FirstCharacterAfterLoadAndAPause)->Apply(Sizes)->Iterations(3);

// Enter after a character and a pause of a second: the typing's step was written during it.
void BM_EnterAfterAPause(benchmark::State& state) {
  OnTheFirstScreen(state, [](EditingWindow& w, bool) {
    for (int tick = 0; tick < 10; ++tick) w.Send(WM_TIMER, w.view.timerId);
    const double enter = TimedChar(w, 13);
    w.Send(WM_CHAR, 8, 1);
    w.Send(WM_CHAR, 'x', 1);
    return enter;
  });
}
BENCHMARK(BM_EnterAfterAPause)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  return qnbench::RunWithGrowth(argc, argv);
}
