// Per-operation times of the window layer at four sizes each: painting a window from a back
// buffer, the message box's text preparation, filling a sorted list and the clipboard's text.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "foundation/clipboard_text.h"
#include "foundation/dialogs/message_box_layout.h"
#include "platform/controls/combo_box.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/user/clipboard.h"
#include "platform/user/window_dc.h"

namespace {

struct PaintedWindow : CWnd {
  CDC memory;
  CBitmap buffer;
  PaintedWindow(int size) {
    memory.CreateCompatibleDC(nullptr);
    buffer.CreateCompatibleBitmap(&memory, size, size);
    memory.SelectObject(&buffer);
    memory.FillSolidRect(0, 0, size, size, 0x336699);
    CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, size, size), nullptr, 0);
  }
  void OnPaint() override {
    CPaintDC dc(this);
    dc.BitBlt(0, 0, buffer.Width(), buffer.Height(), &memory, 0, 0, SRCCOPY);
  }
};

}  // namespace

// One invalidate and paint of the whole client area: grows with the pixels.
static void BM_PaintWindow(benchmark::State& state) {
  int size = static_cast<int>(state.range(0));
  PaintedWindow window(size);
  for (auto _ : state) {
    window.Invalidate(FALSE);
    window.UpdateWindow();
  }
  state.SetItemsProcessed(state.iterations() * size * size);
}
BENCHMARK(BM_PaintWindow)->Arg(128)->Arg(256)->Arg(512)->Arg(1024);

// The line breaks of a message: grows with the text.
static void BM_MessageDisplayText(benchmark::State& state) {
  std::string text;
  while (text.size() < static_cast<size_t>(state.range(0))) text += "Incorrect XML in line 12<br />";
  for (auto _ : state) benchmark::DoNotOptimize(MessageDisplayText(text.c_str()));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_MessageDisplayText)->Arg(1 << 10)->Arg(1 << 14)->Arg(1 << 18)->Arg(1 << 22);

// A sorted list filled item by item: each item finds its place by halving.
static void BM_SortedComboFill(benchmark::State& state) {
  CWnd parent;
  parent.CreateEx(0, nullptr, "parent", WS_POPUP, CRect(0, 0, 200, 200), nullptr, 0);
  CComboBox combo;
  combo.Create(CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 100, 200), &parent, 1);
  std::vector<std::string> names;
  for (int i = 0; i < state.range(0); ++i) names.push_back("style " + std::to_string((i * 7919) % 100003));
  for (auto _ : state) {
    combo.ResetContent();
    for (const std::string& name : names) combo.AddString(name.c_str());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortedComboFill)->Arg(250)->Arg(1000)->Arg(4000)->Arg(16000);

// Copying a text and reading it back: grows with the text.
static void BM_ClipboardText(benchmark::State& state) {
  std::string text(static_cast<size_t>(state.range(0)), 'x');
  UINT format = RegisterClipboardFormat("TarvoDragDrop");
  for (auto _ : state) {
    CopyTextToClipboard(nullptr, text.c_str(), format);
    OpenClipboard(nullptr);
    benchmark::DoNotOptimize(GetClipboardData(CF_TEXT));
    CloseClipboard();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ClipboardText)->Arg(1 << 10)->Arg(1 << 14)->Arg(1 << 18)->Arg(1 << 22);

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
