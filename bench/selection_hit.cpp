// The hit test of the selection on each mouse move, as the page grows: a paragraph far down is
// selected and the pointer rests on a paragraph beside it, so that the test answers no. Only
// the elements on the pointer's rows are looked at, so the time stays flat.
#include <string>

#include "bench/growth.h"
#include "bench/layout_document.h"
#include "editing/document/document.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"

namespace {

std::string Paragraphs(int count) {
  std::string body;
  for (int i = 0; i < count; ++i)
    body += "<p>paragraph " + std::to_string(i) + " with <b>a few</b> words</p>";
  return "<html><body>" + body + "</body></html>";
}

void BM_HitTestSelection(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  qnbench::LayoutDocument doc(800);
  if (!doc.Load(Paragraphs(count))) state.SkipWithError("load failed");
  Element* root = doc.document().root;
  Element* selected = nullptr;
  Element* beside = nullptr;
  int paragraph = 0;
  for (Element* e = root; e; e = NextInSubtree(e, root)) {
    if (e->tagCode != tag_code::kP) continue;
    if (paragraph == count * 3 / 4) selected = e;
    if (paragraph == count * 3 / 4 + 2) beside = e;
    ++paragraph;
  }
  if (!selected || !beside) {
    state.SkipWithError("no paragraphs");
    return;
  }
  selected->selected = TRUE;
  RECT r = beside->box;
  beside->ToAbsoluteRect(r);
  for (auto _ : state) benchmark::DoNotOptimize(root->HitTestSelection(r.left + 4, r.top + 4));
  state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_HitTestSelection)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMicrosecond);

QN_BENCHMARK_MAIN_WITH_GROWTH();
