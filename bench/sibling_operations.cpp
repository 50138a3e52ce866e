// The tree operations that find a child by ID or count a child's place, run over every child of
// a long list: each finds or counts in constant time, so the whole pass stays linear and the
// time per child flat as the list grows. The tree a pass changes is rebuilt, untimed, before
// each pass.
#include <functional>
#include <vector>

#include "bench/growth.h"
#include "layout/tree/element.h"
#include "layout/tree/paragraph_wrapping.h"
#include "tests/support/test_document.h"

namespace {

struct Page : TestDocument {
  Page() { MakeBody(); }
  Element* Text(Element* parent, const char* chars) {
    Element* run = Add(parent, "");
    run->text = chars;
    return run;
  }
  void Empty() { body->RemoveChildren(TRUE); }
};

void Report(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}

// Runs pass over a tree that build makes afresh before each pass.
void RunOnFreshTree(benchmark::State& state, const std::function<void(Page&, int)>& build,
                    const std::function<void(Page&)>& pass) {
  Page page;
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    page.Empty();
    build(page, n);
    state.ResumeTiming();
    pass(page);
  }
  page.Empty();
  Report(state);
}

// Runs pass again and again over one tree that it leaves as it found it.
void RunOnTree(benchmark::State& state, const std::function<void(Page&, int)>& build,
               const std::function<void(Page&)>& pass) {
  Page page;
  build(page, static_cast<int>(state.range(0)));
  for (auto _ : state) pass(page);
  page.Empty();
  Report(state);
}

void PairsOfTextAndParagraph(Page& page, int n) {
  for (int i = 0; i < n; ++i) {
    page.Text(page.body, "loose text");
    page.Add(page.body, "p");
  }
}

void BM_WrapInlineChildren(benchmark::State& state) {
  RunOnFreshTree(state, PairsOfTextAndParagraph, [](Page& page) { WrapInlineChildren(page.body); });
}

void BM_ListItemGetIndex(benchmark::State& state) {
  RunOnTree(
      state,
      [](Page& page, int n) {
        Element* ul = page.Add(page.body, "ul");
        for (int i = 0; i < n; ++i) page.Add(ul, "li");
      },
      [](Page& page) {
        for (Element* li = page.body->firstChild->firstChild; li; li = li->nextSibling)
          benchmark::DoNotOptimize(li->GetIndex());
      });
}

// b and i children in turn.
void MixedInlineChildren(Page& page, int n) {
  Element* p = page.Add(page.body, "p");
  for (int i = 0; i < n; ++i) page.Add(p, i % 2 ? "i" : "b");
}

// The floor every pass over a list stands on: visiting each child once. Past the processor's
// caches (a child is some 1.7 KB) its time per child rises too, as the passes' times do.
void BM_WalkChildren(benchmark::State& state) {
  RunOnTree(state, MixedInlineChildren, [](Page& page) {
    for (Element* c = page.body->firstChild->firstChild; c; c = c->nextSibling)
      benchmark::DoNotOptimize(c->tagCode);
  });
}

void BM_GetIndex(benchmark::State& state) {
  RunOnTree(state, MixedInlineChildren, [](Page& page) {
    for (Element* c = page.body->firstChild->firstChild; c; c = c->nextSibling)
      benchmark::DoNotOptimize(c->GetIndex());
  });
}

void BM_GetIndexInParent(benchmark::State& state) {
  RunOnTree(state, MixedInlineChildren, [](Page& page) {
    for (Element* c = page.body->firstChild->firstChild; c; c = c->nextSibling)
      benchmark::DoNotOptimize(c->GetIndexInParent());
  });
}

void BM_GetNeighbour(benchmark::State& state) {
  RunOnTree(state, MixedInlineChildren, [](Page& page) {
    for (Element* c = page.body->firstChild->firstChild; c; c = c->nextSibling)
      benchmark::DoNotOptimize(c->GetNeighbour(TRUE));
  });
}

// Each child is found by its ID: the removals start at the far end of the list.
void BM_RemoveChildById(benchmark::State& state) {
  RunOnFreshTree(state, MixedInlineChildren, [](Page& page) {
    Element* p = page.body->firstChild;
    std::vector<DWORD> ids;
    for (Element* c = p->lastChild; c; c = c->prevSibling) ids.push_back(c->GetID());
    for (DWORD id : ids) p->RemoveChild(id, TRUE, FALSE);
  });
}

// Each new child goes after the one inserted before it.
void BM_InsertChildAfterReference(benchmark::State& state) {
  Page page;
  const int n = static_cast<int>(state.range(0));
  std::vector<Element*> children;
  for (auto _ : state) {
    state.PauseTiming();
    page.Empty();
    Element* p = page.Add(page.body, "p");
    children.clear();
    for (int i = 0; i < n; ++i) children.push_back(page.Make("b"));
    state.ResumeTiming();
    DWORD reference = 0;
    for (Element* c : children) {
      p->InsertChild(c, reference, TRUE);
      reference = c->GetID();
    }
  }
  page.Empty();
  Report(state);
}

void BM_UnwrapChild(benchmark::State& state) {
  RunOnFreshTree(
      state,
      [](Page& page, int n) {
        Element* b = page.Add(page.body, "b");
        for (int i = 0; i < n; ++i) page.Text(b, "x");
      },
      [](Page& page) { page.body->UnwrapChild(page.body->firstChild->GetID()); });
}

// All children of one div into another and back.
void BM_MoveChildren(benchmark::State& state) {
  RunOnTree(
      state,
      [](Page& page, int n) {
        Element* from = page.Add(page.body, "div");
        page.Add(page.body, "div");
        for (int i = 0; i < n; ++i) page.Text(page.Add(from, "span"), "x");
      },
      [](Page& page) {
        Element* a = page.body->firstChild;
        Element* b = a->nextSibling;
        a->MoveChildren(b, 0, TRUE, 0, 0);
        b->MoveChildren(a, 0, TRUE, 0, 0);
      });
}

// Runs after text that each end with an empty run to drop, then a long group of empty runs
// before a non-empty one: every empty run goes.
void BM_NormalizeTextRuns(benchmark::State& state) {
  RunOnFreshTree(
      state,
      [](Page& page, int n) {
        Element* p = page.Add(page.body, "p");
        for (int i = 0; i < n / 2; ++i) {
          page.Add(p, "span");
          page.Text(p, "x");
          page.Text(p, "");
        }
        page.Add(p, "span");
        for (int i = 0; i < n / 2; ++i) page.Text(p, "");
        page.Text(p, "x");
      },
      [](Page& page) { page.body->NormalizeTextRuns(); });
}

// A div of paragraphs and loose text taken apart into the body.
void BM_SplitAtBlockChildren(benchmark::State& state) {
  RunOnFreshTree(
      state,
      [](Page& page, int n) {
        Element* div = page.Add(page.body, "div");
        for (int i = 0; i < n / 2; ++i) {
          page.Add(div, "p");
          page.Text(div, "x");
        }
      },
      [](Page& page) { SplitAtBlockChildren(page.body->firstChild); });
}

// Loose text after many paragraphs moved into the paragraph that follows it.
void BM_MoveToBlock(benchmark::State& state) {
  RunOnFreshTree(
      state,
      [](Page& page, int n) {
        for (int i = 0; i < n / 2; ++i) page.Add(page.body, "p");
        for (int i = 0; i < n / 2; ++i) page.Text(page.body, "x");
        page.Add(page.body, "p");
      },
      [](Page& page) {
        Element* first = page.body->firstChild;
        while (first->isBlock) first = first->nextSibling;
        MoveToBlock(first, page.body->lastChild);
      });
}

// The whole document in order, one GetElementAfter a step.
void BM_GetElementAfter(benchmark::State& state) {
  RunOnTree(
      state,
      [](Page& page, int n) {
        for (int i = 0; i < n / 4; ++i) {
          Element* p = page.Add(page.body, "p");
          page.Text(page.Add(p, "b"), "x");
          page.Text(p, "y");
        }
      },
      [](Page& page) {
        for (Element* e = page.body; e; e = page.body->GetElementAfter(e->GetID()))
          benchmark::DoNotOptimize(e);
      });
}

}  // namespace

#define QN_SIBLING_SIZES                                                                     \
  Arg(500)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)                  \
      ->Complexity(benchmark::oN)

BENCHMARK(BM_WrapInlineChildren)->QN_SIBLING_SIZES;
BENCHMARK(BM_ListItemGetIndex)->QN_SIBLING_SIZES;
BENCHMARK(BM_WalkChildren)->QN_SIBLING_SIZES;
BENCHMARK(BM_GetIndex)->QN_SIBLING_SIZES;
BENCHMARK(BM_GetIndexInParent)->QN_SIBLING_SIZES;
BENCHMARK(BM_GetNeighbour)->QN_SIBLING_SIZES;
BENCHMARK(BM_RemoveChildById)->QN_SIBLING_SIZES;
BENCHMARK(BM_InsertChildAfterReference)->QN_SIBLING_SIZES;
BENCHMARK(BM_UnwrapChild)->QN_SIBLING_SIZES;
BENCHMARK(BM_MoveChildren)->QN_SIBLING_SIZES;
BENCHMARK(BM_NormalizeTextRuns)->QN_SIBLING_SIZES;
BENCHMARK(BM_SplitAtBlockChildren)->QN_SIBLING_SIZES;
BENCHMARK(BM_MoveToBlock)->QN_SIBLING_SIZES;
BENCHMARK(BM_GetElementAfter)->QN_SIBLING_SIZES;

QN_BENCHMARK_MAIN_WITH_GROWTH();
