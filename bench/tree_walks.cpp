// Times of the walks over a whole tree, on a wide document and on a deep one (a chain of nested
// spans, as editing can build it). Every walk is a loop: the time per element stays flat as the
// tree grows in either direction.
#include <benchmark/benchmark.h>

#include <vector>

#include "layout/tree/element.h"
#include "tests/support/test_document.h"

namespace {

// body > (p > (b > "text", "", "x"))* for a wide tree; body > span > span > ... > "" for a deep one.
struct Tree : TestDocument {
  Tree(int size, bool deep) {
    MakeBody();
    if (deep) {
      Element* e = body;
      for (int i = 0; i < size; ++i) e = Add(e, "span");
      Add(e, "");
      elements = size + 2;
      return;
    }
    for (int i = 0; i < size; ++i) {
      Element* p = Add(body, "p");
      Add(Add(p, "b"), "")->text = "text";
      Add(p, "");
      Add(p, "")->text = "x";
    }
    elements = size * 5 + 1;
  }
  int elements = 0;
};

void Report(benchmark::State& state, int elements) {
  state.SetItemsProcessed(state.iterations() * elements);
  state.SetComplexityN(elements);
}

template <typename Walk>
void RunWalk(benchmark::State& state, bool deep, Walk walk, bool once = false) {
  Tree tree(static_cast<int>(state.range(0)), deep);
  if (once) walk(*tree.body);  // what the first pass changes is not timed
  for (auto _ : state) walk(*tree.body);
  Report(state, tree.elements);
}

void BM_GetAllChildren(benchmark::State& state, bool deep) {
  RunWalk(state, deep, [](Element& body) {
    std::vector<Element*> all;
    body.GetAllChildren(all, 0, FALSE, 0, 0);
    benchmark::DoNotOptimize(all.data());
  });
}

void BM_StyleChanged(benchmark::State& state, bool deep) {
  RunWalk(state, deep, [](Element& body) { body.StyleChanged(1); });
}

void BM_ReapplyStyle(benchmark::State& state, bool deep) {
  RunWalk(state, deep, [](Element& body) { body.ReapplyStyle(1); });
}

void BM_NormalizeTextRuns(benchmark::State& state, bool deep) {
  // The empty runs go on a first, untimed pass; the timed passes walk every list of the tree.
  RunWalk(state, deep, [](Element& body) { body.NormalizeTextRuns(); }, true);
}

void BM_ResetChangedFlags(benchmark::State& state, bool deep) {
  RunWalk(state, deep, [](Element& body) { body.ResetChangedFlags(); });
}

}  // namespace

#define QN_TREE_WALK(name)                                                                    \
  BENCHMARK_CAPTURE(name, wide, false)                                                        \
      ->RangeMultiplier(8)->Range(64, 32768)->Unit(benchmark::kMicrosecond)                   \
      ->Complexity(benchmark::oN);                                                            \
  BENCHMARK_CAPTURE(name, deep, true)                                                         \
      ->RangeMultiplier(8)->Range(64, 32768)->Unit(benchmark::kMicrosecond)                   \
      ->Complexity(benchmark::oN)

QN_TREE_WALK(BM_GetAllChildren);
QN_TREE_WALK(BM_StyleChanged);
QN_TREE_WALK(BM_ReapplyStyle);
QN_TREE_WALK(BM_NormalizeTextRuns);
QN_TREE_WALK(BM_ResetChangedFlags);

BENCHMARK_MAIN();
