// Per-operation times of the drawing calls painting leans on: small fills, text, blits of the
// back buffer and text measuring.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi_constants.h"

namespace {

// Times single drawing calls on in-memory surfaces. Each benchmark builds its BackBuffer ahead of
// the timed loop, so creating the bitmap and font is not measured. The constructor needs the DC
// first, then selects the bitmap and font into it for the calls that follow.
struct BackBuffer {
  CDC dc;
  CBitmap bitmap;
  CFont font;
  BackBuffer(int width, int height) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    dc.SelectObject(&bitmap);
    font.CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
    dc.SelectObject(&font);
  }
};

}  // namespace

static void BM_FillSolidRect(benchmark::State& state) {
  BackBuffer b(800, 600);
  int i = 0;
  // The left edge cycles through 0 to 699, so the 40-pixel fill ends at 739 at most and stays
  // inside the 800-pixel bitmap.
  for (auto _ : state) b.dc.FillSolidRect(i++ % 700, 10, 40, 20, 0x336699);
}
BENCHMARK(BM_FillSolidRect);

static void BM_TextOut(benchmark::State& state) {
  BackBuffer b(800, 600);
  b.dc.SetBkMode(TRANSPARENT);
  for (auto _ : state) b.dc.TextOut(10, 10, "The quick brown fox jumps over the lazy dog");
}
BENCHMARK(BM_TextOut);

static void BM_GetTextExtent(benchmark::State& state) {
  // Measuring draws nothing, so a tiny bitmap is enough.
  BackBuffer b(10, 10);
  for (auto _ : state)
    benchmark::DoNotOptimize(b.dc.GetTextExtent("The quick brown fox jumps over the lazy dog"));
}
BENCHMARK(BM_GetTextExtent);

static void BM_BitBltBackBuffer(benchmark::State& state) {
  BackBuffer back(800, 600), window(800, 600);
  for (auto _ : state) window.dc.BitBlt(0, 0, 800, 600, &back.dc, 0, 0, SRCCOPY);
  // Four bytes a pixel: 1,920,000 bytes per blit.
  state.SetBytesProcessed(state.iterations() * 800 * 600 * 4);
}
BENCHMARK(BM_BitBltBackBuffer);

int main(int argc, char** argv) {
  // Must precede the QGuiApplication, which reads it when constructed; the 0 keeps a value already
  // set by the caller.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
