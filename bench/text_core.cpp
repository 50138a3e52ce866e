// Per-operation times of the string and tokenizer the CSS reader and the element tree lean on.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/str_buf.h"
#include "foundation/token_list.h"

static void BM_AppendChar(benchmark::State& state) {
  for (auto _ : state) {
    // Each round starts from an empty string, so the time per character includes whatever growing
    // the buffer costs on the way to 1,024 or 1,048,576 characters.
    StrBuf s;
    for (int i = 0; i < state.range(0); ++i) s.AppendChar('x');
    benchmark::DoNotOptimize(s.GetBuffer());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AppendChar)->Arg(1 << 10)->Arg(1 << 20);

static void BM_FindNoCase(benchmark::State& state) {
  std::string text;
  while (text.size() < static_cast<size_t>(state.range(0))) text += "Lorem ipsum d\xC3\xA9j\xC3\xA0 vu ";
  // The only match stands at the very end and in the other case, so a search from the start has to
  // pass over all the filler first.
  text += "NEEDLE";
  StrBuf s(text.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(s.Find("needle", 0, 0));
  state.SetBytesProcessed(state.iterations() * s.GetLength());
}
BENCHMARK(BM_FindNoCase)->Arg(1 << 12)->Arg(1 << 16);

static void BM_SplitStyleSheet(benchmark::State& state) {
  std::string sheet;
  // The quoted brace in each rule's content value is text, not the end of the block.
  for (int i = 0; i < state.range(0); ++i)
    sheet += "div.c" + std::to_string(i) + " > p { color: red; margin: 0 4px; content: \"}\" }\n";
  StrBuf name;
  StrBuf value;
  for (auto _ : state) {
    TokenList rules(sheet.c_str(), 0, ';');
    rules.Rewind();
    while (rules.Next(name, value, true)) {
      // Each rule's body is split a second time, into its declarations, so one round covers both
      // levels of the sheet.
      TokenList declarations(value.GetBuffer(), 2, ';');
      benchmark::DoNotOptimize(declarations.GetCount());
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sheet.size()));
}
BENCHMARK(BM_SplitStyleSheet)->Arg(100)->Arg(1000);

BENCHMARK_MAIN();
