// A spell check of a document of 128 KiB to 1 MiB, the client's own work: the text collected
// and sent (the host answers), the answer read, and every misspelling (one word in eight)
// found at its offset and replaced through the Change All lists, with the undo step it makes;
// beside the document's XHTML output at the same sizes (goal: within 3 times the output at
// 1 MiB). The round includes the document's own writing of itself: its snapshots as loaded, at
// the first change, and the undo step; a second family has those snapshots taken beforehand,
// and a third adds the layout that shows the document again afterwards.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/growth.h"
#include "layout/tree/writer_flags.h"
#include "net/spell/document_spell_target.h"
#include "net/spell/spell_checker.h"
#include "net/spell/spell_text.h"
#include "net/spell/spell_walk.h"
#include "net/soap/soap_envelope.h"
#include "tests/support/test_document.h"

namespace {

std::string Page(size_t bytes) {
  std::string body;
  for (int i = 0; body.size() < bytes; ++i) {
    body += "<h2>Section " + std::to_string(i) + "</h2>\n<p>The quick brown fox jumps over teh "
            "lazy dog, <b>caf\xC3\xA9</b> and wrld are words that teh checker knows; "
            "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D is <i>one</i> too, teh end.</p>\n"
            "<ul><li>one teh</li><li>two <em>more</em></li></ul>\n";
  }
  return "<html><head><title>t</title></head><body>" + body + "</body></html>";
}

// The answer a service gives for the document's text: every "teh" and "wrld" with its offset.
std::string Answer(const std::string& text) {
  std::string misspellings;
  long long codePoints = 0;
  size_t counted = 0;
  for (size_t at = text.find_first_of("tw"); at != std::string::npos;
       at = text.find_first_of("tw", at + 1)) {
    const bool teh = text.compare(at, 4, "teh ") == 0 || text.compare(at, 4, "teh,") == 0;
    const bool wrld = text.compare(at, 5, "wrld ") == 0;
    if (!teh && !wrld) continue;
    codePoints += CountCodePoints(std::string_view(text).substr(counted, at - counted));
    counted = at;
    misspellings += std::string("<misspelling><word>") + (teh ? "teh" : "wrld") +
                    "</word><suggestion>the,tea</suggestion><offset>" +
                    std::to_string(codePoints) + "</offset></misspelling>";
  }
  return std::string("<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"") +
         kSoap11EnvelopeNamespace + "\"><soap:Body><doSpellCheckerCheckSpellingResponse xmlns=\"" +
         kServiceNamespace + "\">" + misspellings +
         "</doSpellCheckerCheckSpellingResponse></soap:Body></soap:Envelope>";
}

// The document target without the view's layout: the client's work alone.
class WithoutView : public SpellTarget {
 public:
  explicit WithoutView(DocumentSpellTarget& target) : target_(target) {}
  std::string CollectText(SpellRange* selection) override { return target_.CollectText(selection); }
  bool SelectWord(long long offset, const CString& word) override {
    return target_.SelectWord(offset, word);
  }
  long long ReplaceSelection(const CString& text, bool showLockMessage, bool layout) override {
    return target_.ReplaceSelection(text, showLockMessage, layout);
  }
  void ClearSelection() override { target_.ClearSelection(); }
  void Show() override {}
  void EndChanges() override { target_.EndChanges(); }
  CWnd* GetWindow() override { return nullptr; }

 private:
  DocumentSpellTarget& target_;
};

void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t kib : {128, 256, 512, 1024}) b->Arg(kib * 1024);
  b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

void BM_DocumentOutput(benchmark::State& state) {
  const std::string page = Page(static_cast<size_t>(state.range(0)));
  TestDocument doc;
  if (!doc.window.LoadDocument(page.c_str())) state.SkipWithError("load failed");
  for (auto _ : state) {
    CString out;
    doc.window.GetDocumentMarkup(out, writer_flags::kCompact);
    benchmark::DoNotOptimize(out.GetLength());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DocumentOutput)->Apply(Sizes);

void SpellRound(benchmark::State& state, bool withView, bool snapshotsOwed = true) {
  const std::string page = Page(static_cast<size_t>(state.range(0)));
  TestDocument doc;
  doc.control.SpellCheckerURL = "x-spell";
  DocumentSpellTarget documentTarget(doc.window);
  WithoutView withoutView(documentTarget);
  SpellTarget& target = withView ? static_cast<SpellTarget&>(documentTarget) : withoutView;
  if (!doc.window.LoadDocument(page.c_str())) state.SkipWithError("load failed");
  const std::string answer = Answer(documentTarget.CollectText(nullptr));
  doc.control.onSOAPCall = [&](const CString&, const CString&, CString& response) {
    response = CString(answer);
  };
  SpellChecker checker(&doc.control, target);
  size_t found = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!doc.window.LoadDocument(page.c_str())) state.SkipWithError("load failed");
    // The snapshots of the document as loaded, which the first change writes, taken before.
    if (!snapshotsOwed) doc.window.document.WillModify();
    state.ResumeTiming();
    std::vector<Misspelling> misspellings;
    SpellRange range;
    if (checker.CallSpellService("en", &misspellings, nullptr, nullptr, nullptr, 50, 15, &range) != 1)
      state.SkipWithError("no answer");
    found = misspellings.size();
    SpellWalk walk(target, &range);
    walk.Start(std::move(misspellings));
    walk.AddChangeAll("teh", "the");
    walk.AddChangeAll("wrld", "world");
    if (walk.NextMisspelling()) state.SkipWithError("a word was left");
  }
  CString out;
  doc.window.GetDocumentMarkup(out, writer_flags::kCompact);
  if (out.Find("teh ") >= 0 || out.Find("wrld") >= 0) state.SkipWithError("not all changed");
  state.counters["misspellings"] = static_cast<double>(found);
  state.SetComplexityN(state.range(0));
}

void BM_SpellRound(benchmark::State& state) { SpellRound(state, false); }
BENCHMARK(BM_SpellRound)->Apply(Sizes);

void BM_SpellRoundSnapshotsTaken(benchmark::State& state) { SpellRound(state, false, false); }
BENCHMARK(BM_SpellRoundSnapshotsTaken)->Apply(Sizes);

void BM_SpellRoundWithLayout(benchmark::State& state) { SpellRound(state, true); }
BENCHMARK(BM_SpellRoundWithLayout)->Apply(Sizes);

}  // namespace

QN_BENCHMARK_MAIN_WITH_GROWTH();
