// The control's passes over Value, on pages of 64 KB, 256 KB, 1 MB and 4 MB, each beside what
// the render tool does for the same page:
// - Value out: the getter of a live control (the document written compact) as a host reads it,
//   through the dispatch map (BM_ValueGetter) and the C entry point (BM_ValueThroughExport),
//   beside the render tool's own writing of the document (BM_RenderToolOutput). The goal: at
//   most the render tool's time plus 10%.
// - The stray-ampersand repair of a Value set (one pass and one parse, one "&" in every section).
// - quillnote-host started to its first painted screen (BM_HostFirstPaint, the host's own
//   measure printed by --first-paint) beside the render tool's whole run, load to output
//   (BM_RenderToolRun), each a process of its own. The goal: at most 1.5 times the render tool.
#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/bench_pages.h"
#include "bench/growth.h"
#include "bench/live_control.h"
#include "control/exports.h"
#include "control/markup_checks.h"
#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"
#include "layout/tree/writer_flags.h"
#include "platform/com/control_site.h"
#include "tests/support/run_program.h"

namespace {

void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t kib : {64, 256, 1024, 4096}) b->Arg(kib * 1024);
  b->Unit(benchmark::kMillisecond)->UseManualTime();
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Every section with a stray "&" in its text.
std::string PageWithAmpersands(size_t bytes) {
  std::string page = qnbench::SectionPage(bytes);
  for (size_t at = page.find("A second one"); at != std::string::npos; at = page.find("A second one", at + 14))
    page.insert(at, "Tom & Jerry. ");
  return page;
}

void BM_ValueGetter(benchmark::State& state) {
  LiveControl live(qnbench::SectionPage(static_cast<size_t>(state.range(0))));
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    Variant value;
    live.control->GetProperty("Value", value);
    benchmark::DoNotOptimize(value);
    state.SetIterationTime(Seconds(start));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ValueGetter)->Apply(Sizes);

void BM_ValueThroughExport(benchmark::State& state) {
  QWidget host;
  host.resize(800, 600);
  QnEditor* editor = QnCreateEditor("Quillnote.XHTMLEditor");
  const std::string page = qnbench::SectionPage(static_cast<size_t>(state.range(0)));
  QnSetTextProperty(editor, "Value", page.c_str());
  QnShowEditor(editor, &host, 0, 0, 800, 600);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    char* value = QnGetTextProperty(editor, "Value");
    state.SetIterationTime(Seconds(start));
    QnFreeText(value);
  }
  QnReleaseEditor(editor);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ValueThroughExport)->Apply(Sizes);

// What quillnote-render writes to its output for the page: the same document, compact.
void BM_RenderToolOutput(benchmark::State& state) {
  LiveControl live(qnbench::SectionPage(static_cast<size_t>(state.range(0))));
  CXHTML& editor = *live.control->GetEditor();
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    CString out;
    editor.GetDocumentMarkup(out, writer_flags::kCompact);
    benchmark::DoNotOptimize(out);
    state.SetIterationTime(Seconds(start));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RenderToolOutput)->Apply(Sizes);

void BM_EscapeStrayAmpersands(benchmark::State& state) {
  const std::string page = PageWithAmpersands(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    CString text(page);
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(EscapeStrayAmpersands(text));
    state.SetIterationTime(Seconds(start));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EscapeStrayAmpersands)->Apply(Sizes);

std::string PageFile(size_t bytes) {
  const std::string path = "/tmp/qn-bench-page-" + std::to_string(bytes) + ".html";
  std::ofstream(path, std::ios::binary) << qnbench::SectionPage(bytes);
  return path;
}

void BM_HostFirstPaint(benchmark::State& state) {
  const std::string file = PageFile(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    ProgramResult run = RunProgram({QN_HOST_PROGRAM, "--first-paint", file}, "", true);
    double ms = 0;
    if (run.exitCode != 0 || std::sscanf(run.output.c_str(), "first paint: %lf ms", &ms) != 1) {
      state.SkipWithError(("the host did not paint: " + run.errors).c_str());
      return;
    }
    state.SetIterationTime(ms / 1000);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HostFirstPaint)->Apply(Sizes)->Iterations(3);

void BM_RenderToolRun(benchmark::State& state) {
  const std::string file = PageFile(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    ProgramResult run = RunProgram({QN_RENDER_TOOL, "--width", "800", file}, "", true);
    state.SetIterationTime(Seconds(start));
    if (run.exitCode != 0) {
      state.SkipWithError("the render tool failed");
      return;
    }
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RenderToolRun)->Apply(Sizes)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  return qnbench::RunWithGrowth(argc, argv);
}
