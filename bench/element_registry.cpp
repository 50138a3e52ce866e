// The document's live-element registry as the element count grows: making n elements (each
// enters the registry), finding each by ID, testing each pointer for liveness, and destroying
// them again, the last made first (each leaves it); and elements made and destroyed beside n
// that live on, as a layout makes and merges pieces, their IDs counting on past the table's
// capacity. Every step is constant time an element, so the time per element stays flat.
#include <vector>

#include "bench/growth.h"
#include "layout/tree/element.h"
#include "tests/support/test_document.h"

namespace {

void MakeElements(TestDocument& doc, int count, std::vector<Element*>& out) {
  out.clear();
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out.push_back(doc.Make("span"));
}

void DestroyLastFirst(std::vector<Element*>& elements) {
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) delete *it;
  elements.clear();
}

void Report(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}

void BM_RegistryEnterAndLeave(benchmark::State& state) {
  TestDocument doc;
  doc.MakeBody();
  std::vector<Element*> elements;
  for (auto _ : state) {
    MakeElements(doc, static_cast<int>(state.range(0)), elements);
    DestroyLastFirst(elements);
  }
  Report(state);
}

// Runs probe on each of n live elements.
template <typename Probe>
void ProbeEach(benchmark::State& state, Probe probe) {
  TestDocument doc;
  doc.MakeBody();
  std::vector<Element*> elements;
  MakeElements(doc, static_cast<int>(state.range(0)), elements);
  for (auto _ : state) {
    for (Element* e : elements) probe(doc, e);
  }
  DestroyLastFirst(elements);
  Report(state);
}

void BM_RegistryFindById(benchmark::State& state) {
  ProbeEach(state, [](TestDocument& doc, Element* e) {
    benchmark::DoNotOptimize(doc.window.document.registry.Find(e->GetID()));
  });
}

void BM_RegistryIsLive(benchmark::State& state) {
  ProbeEach(state, [](TestDocument& doc, Element* e) {
    benchmark::DoNotOptimize(doc.body->IsLiveElement(e));
  });
}

// A fixed number of elements made and destroyed beside n live ones: the time stays flat.
void BM_RegistryChurnBesideLiveElements(benchmark::State& state) {
  constexpr int kChurned = 4096;
  TestDocument doc;
  doc.MakeBody();
  std::vector<Element*> live, churned;
  MakeElements(doc, static_cast<int>(state.range(0)), live);
  for (auto _ : state) {
    MakeElements(doc, kChurned, churned);
    DestroyLastFirst(churned);
  }
  DestroyLastFirst(live);
  state.SetItemsProcessed(state.iterations() * kChurned);
  state.SetComplexityN(state.range(0));
}

}  // namespace

#define QN_REGISTRY_SIZES                                                                    \
  RangeMultiplier(4)->Range(4096, 262144)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)

BENCHMARK(BM_RegistryEnterAndLeave)->QN_REGISTRY_SIZES;
BENCHMARK(BM_RegistryFindById)->QN_REGISTRY_SIZES;
BENCHMARK(BM_RegistryIsLive)->QN_REGISTRY_SIZES;
BENCHMARK(BM_RegistryChurnBesideLiveElements)->QN_REGISTRY_SIZES;

QN_BENCHMARK_MAIN_WITH_GROWTH();
