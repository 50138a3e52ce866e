// Times of the CSS reader over growing inputs: style attributes up to 1 MB, sheets up to
// 100,000 rules. The per-byte and per-rule counters stay flat while parsing is linear.
#include <malloc.h>

#include <memory>
#include <string>

#include "bench/growth.h"

#include "foundation/services/process_values.h"
#include "layout/css/css_declaration.h"
#include "layout/css/css_loader.h"
#include "layout/css/rule_index.h"
#include "layout/css/style_rule.h"
#include "layout/style/style_block.h"

namespace {

// Shorthands, several length units, a colour function, an escape and an unknown property, so that
// different value readers get work. Sheet indexes this list with a literal 10, which has to follow
// its length.
const char* const kDeclarations[] = {
    "color: #336699", "font: italic bold 12px/1.5 Verdana, sans-serif",
    "background: #fff url(img/a.png) no-repeat right top", "border: 1px solid rgb(10%, 20%, 30%)",
    "margin: 1em 2px 3pt 4mm", "text-align: center", "-qn-marker-label: 'caf\\e9'",
    "width: 50%", "padding-left: 0.5em", "unknown-thing: whatever",
};

std::string StyleAttribute(size_t bytes) {
  std::string text;
  // Stops at the first whole declaration that reaches the size, so the text can be slightly longer
  // than asked. The counters therefore use the text's real length.
  for (size_t i = 0; text.size() < bytes; ++i) {
    text += kDeclarations[i % (sizeof(kDeclarations) / sizeof(kDeclarations[0]))];
    text += "; ";
  }
  return text;
}

std::string Sheet(int rules) {
  // CSS accepts @import only ahead of the other rules, so it has to open the sheet.
  std::string text = "@import url(base.css);\n";
  for (int i = 0; i < rules; ++i) {
    // Each rule has two selectors; rule 7 begins "div.c7 > p, h2". The class is unique to the rule
    // while the headings cycle through h1 to h6.
    text += "div.c" + std::to_string(i) + " > p, h" + std::to_string(i % 6 + 1) + " { ";
    text += kDeclarations[i % 10];
    text += "; color: red } /* note */\n";
    // One media block after every thousandth rule: none in a sheet of 100 rules, 100 in one of
    // 100,000.
    if (i % 1000 == 999) text += "@media screen { em { font-style: normal } }\n";
  }
  return text;
}

// The rate flag multiplies the units by the iterations and divides by the time, and the inversion
// turns that into seconds per unit. 1000 units over 10 iterations in 0.02 s make 500,000 a second,
// shown as 2 microseconds each.
void SetPerUnitCounter(benchmark::State& state, const char* name, double units) {
  state.counters[name] = benchmark::Counter(
      units, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ParseInlineStyle(benchmark::State& state) {
  // The resolution is process-wide state, so it is set here and does not depend on which benchmark
  // ran before.
  ProcessValues::screenPixelsPerInch = 96;
  const std::string text = StyleAttribute(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    StyleBlock block;
    ParseInlineStyle(text.c_str(), block);
    benchmark::DoNotOptimize(block.color);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  SetPerUnitCounter(state, "s_per_byte", static_cast<double>(text.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseInlineStyle)
    ->RangeMultiplier(4)->Range(1 << 10, 1 << 20)->Unit(benchmark::kMicrosecond)
    ->Complexity();

// One huge value: the shorthands and the colour reader see the whole megabyte at once.
void BM_ParseHugeValue(benchmark::State& state) {
  const std::string value(static_cast<size_t>(state.range(0)), 'a');
  // The value appears four times, so the text is a little over four times the argument: about 4 MB
  // at the largest size. The per-byte counter divides by the full text, while the complexity fit
  // uses the argument, which differs by a nearly constant factor.
  const std::string text = "font: 12px " + value + "; background: url(" + value +
                           "); border: " + value + "; color: rgb(" + value + ")";
  for (auto _ : state) {
    StyleBlock block;
    ParseInlineStyle(text.c_str(), block);
    benchmark::DoNotOptimize(block.face);
  }
  SetPerUnitCounter(state, "s_per_byte", static_cast<double>(text.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseHugeValue)
    ->RangeMultiplier(4)->Range(1 << 12, 1 << 20)->Unit(benchmark::kMicrosecond)
    ->Complexity();

void BM_LoadStyleSheet(benchmark::State& state) {
  ProcessValues::screenPixelsPerInch = 96;
  const int rules = static_cast<int>(state.range(0));
  const std::string text = Sheet(rules);
  for (auto _ : state) {
    // The sheet is local to the pass, so the time covers building and destroying it as well as
    // parsing.
    StyleSheet sheet;
    LoadStyleSheet(sheet, text.c_str(), kSheetText, 0, nullptr);
    benchmark::DoNotOptimize(sheet.Count());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  SetPerUnitCounter(state, "s_per_rule", rules);
  state.SetComplexityN(rules);
}
BENCHMARK(BM_LoadStyleSheet)
    ->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond)->Complexity();

size_t HeapInUse() {
  struct mallinfo2 info = mallinfo2();
  // glibc counts blocks obtained through mmap apart from those in its arenas. Large arrays land in
  // the former, so both figures are needed.
  return info.uordblks + info.hblkhd;
}

// The heap a loaded sheet of one-declaration rules holds, a rule (the counter heap_per_rule), and
// what its matching index adds (index_heap_per_rule; not timed).
void BM_OneDeclarationRuleMemory(benchmark::State& state) {
  ProcessValues::screenPixelsPerInch = 96;
  const int rules = static_cast<int>(state.range(0));
  std::string text;
  for (int i = 0; i < rules; ++i) text += ".c" + std::to_string(i) + " { color: red }\n";
  double bytes = 0, indexBytes = 0;
  for (auto _ : state) {
    // Taken before the sheet is allocated, so the StyleSheet object itself is part of the total.
    const size_t before = HeapInUse();
    auto sheet = std::make_unique<StyleSheet>();
    LoadStyleSheet(*sheet, text.c_str(), kSheetText, 0, nullptr);
    bytes = static_cast<double>(HeapInUse() - before);
    state.PauseTiming();
    const size_t loaded = HeapInUse();
    sheet->Index();
    indexBytes = static_cast<double>(HeapInUse() - loaded);
    // Freed while the clock is stopped, which leaves destruction out of the time and lets the next
    // pass start its baseline without this sheet. The counters keep the figures of the last pass.
    sheet.reset();
    state.ResumeTiming();
  }
  state.counters["heap_per_rule"] = bytes / rules;
  state.counters["index_heap_per_rule"] = indexBytes / rules;
  state.SetComplexityN(rules);
}
BENCHMARK(BM_OneDeclarationRuleMemory)
    ->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

QN_BENCHMARK_MAIN_WITH_GROWTH();
