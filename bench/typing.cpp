// Typing into documents of 64 KB, 256 KB, 1 MB and 4 MB at 800 pixels with the installed
// fonts: a character typed, Backspace and Enter in a paragraph in the middle of the document,
// from the key to the view's bands repainted (the view scrolled to the caret), each beside
// Qt's QTextDocument doing the same in the same run (a QTextCursor at the same place, the
// layout updated). Enter with its undo step (a whole-document write), Backspace joining two
// paragraphs and the caret moved up and down a line are measured apart. Goal: at most 2 ms at
// 4 MB, growing at most 1.3 times per 4 times.
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QAbstractTextDocumentLayout>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "bench/growth.h"
#include "bench/pages.h"
#include "layout/tree/element.h"
#include "layout/tree/tree_walk.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/user/keyboard.h"
#include "tests/support/test_document.h"

namespace {

constexpr LONG kWidth = 800;
constexpr LONG kScreen = 600;
constexpr int kKeysEach = 20;

using qnbench::Page;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t kib : {64, 256, 1024, 4096}) b->Arg(kib * 1024);
  b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kKeysEach);
}

// The document loaded, the caret in the middle of the text of the paragraph in the middle
// of the document, the view scrolled there and shown once.
struct Editor {
  TestDocument doc;
  CDC screen;
  CBitmap pixels;

  explicit Editor(const std::string& page) {
    DOCUMENT& d = doc.window.document;
    d.viewRect = RECT{0, 0, kWidth, kScreen};
    doc.window.LoadDocument(page.c_str());
    std::vector<Element*> runs;
    for (Element* e = d.root; e; e = NextInSubtree(e, d.root)) {
      if (e->tagCode == tag_code::kText && e->text.GetLength() > 40 && e->parent->tagCode == tag_code::kP)
        runs.push_back(e);
    }
    Element* run = runs[runs.size() / 2];
    d.cursorElement = run;
    run->caretOffset = run->text.GetLength() / 2;
    d.UpdateCaret();
    d.scrollPos = POINT{0, std::max<LONG>(0, d.caretPoint.y - kScreen / 2)};
    screen.CreateCompatibleDC(nullptr);
    pixels.CreateCompatibleBitmap(&screen, kWidth, kScreen);
    screen.SelectObject(&pixels);
    Show();
    // The first change after a load writes the document once for the change detection and the
    // undo baseline (the markup's snapshots, made when first needed): not a keystroke's cost.
    Key('x', 0);
    Key(8, 0);
  }
  // What the window's refresh copies: the view's rectangle of the back buffer.
  void Show() {
    RECT view{0, 0, kWidth, kScreen};
    doc.window.document.Paint(&screen, &view);
  }
  double Key(UINT character, UINT virtualKey) {
    auto start = std::chrono::steady_clock::now();
    doc.window.document.OnKeyDown(character, 1, virtualKey);
    Show();
    return Seconds(start);
  }
};

// Qt's rich-text document with the same page, a cursor at the middle of the same paragraph.
struct QtEditor {
  QTextDocument doc;
  QTextCursor cursor;

  explicit QtEditor(const std::string& page) {
    doc.setTextWidth(kWidth);
    doc.setHtml(QString::fromStdString(page));
    doc.documentLayout()->documentSize();
    QTextBlock middle = doc.findBlockByNumber(doc.blockCount() / 2);
    while (middle.isValid() && middle.length() < 40) middle = middle.next();
    cursor = QTextCursor(middle);
    cursor.setPosition(middle.position() + middle.length() / 2);
  }
  double Edit(void (QtEditor::*what)()) {
    auto start = std::chrono::steady_clock::now();
    (this->*what)();
    doc.documentLayout()->blockBoundingRect(cursor.block());
    doc.documentLayout()->documentSize();
    return Seconds(start);
  }
  void Type() { cursor.insertText("x"); }
  void Backspace() { cursor.deletePreviousChar(); }
  void Enter() { cursor.insertBlock(); }
};

void Finish(benchmark::State& state, const std::string& page) {
  state.SetComplexityN(static_cast<int64_t>(page.size()));
}

void BM_TypeCharacter(benchmark::State& state) {
  const std::string page = Page(static_cast<size_t>(state.range(0)));
  Editor editor(page);
  for (auto _ : state) state.SetIterationTime(editor.Key('x', 0));
  Finish(state, page);
}
BENCHMARK(BM_TypeCharacter)->Apply(Sizes);

void BM_Backspace(benchmark::State& state) {
  const std::string page = Page(static_cast<size_t>(state.range(0)));
  Editor editor(page);
  for (auto _ : state) {
    editor.Key('x', 0);  // what the next Backspace takes away again
    state.SetIterationTime(editor.Key(8, 0));
  }
  Finish(state, page);
}
BENCHMARK(BM_Backspace)->Apply(Sizes);

void BM_Enter(benchmark::State& state) {
  const std::string page = Page(static_cast<size_t>(state.range(0)));
  Editor editor(page);
  for (auto _ : state) {
    state.SetIterationTime(editor.Key(13, 0));
    editor.Key(8, 0);  // joins the paragraphs again
  }
  Finish(state, page);
}
BENCHMARK(BM_Enter)->Apply(Sizes);

// Backspace at the start of the paragraph Enter split off: the two paragraphs join again.
void BM_BackspaceJoin(benchmark::State& state) {
  const std::string page = Page(static_cast<size_t>(state.range(0)));
  Editor editor(page);
  for (auto _ : state) {
    editor.Key(13, 0);
    state.SetIterationTime(editor.Key(8, 0));
  }
  Finish(state, page);
}
BENCHMARK(BM_BackspaceJoin)->Apply(Sizes);

// The caret a line up, then down again: each key timed.
void BM_UpDown(benchmark::State& state) {
  const std::string page = Page(static_cast<size_t>(state.range(0)));
  Editor editor(page);
  bool up = true;
  for (auto _ : state) {
    state.SetIterationTime(editor.Key(0, up ? VK_UP : VK_DOWN));
    up = !up;
  }
  Finish(state, page);
}
BENCHMARK(BM_UpDown)->Apply(Sizes);

// Enter with the undo step the window makes of it, after a character typed and offered as a
// step: the typing's last state is written before Enter changes the document, and Enter's
// step is pushed. A step costs one writing of the whole document.
void BM_EnterUndoSnapshot(benchmark::State& state) {
  const std::string page = Page(static_cast<size_t>(state.range(0)));
  Editor editor(page);
  DOCUMENT& document = editor.doc.window.document;
  for (auto _ : state) {
    editor.Key('x', 0);
    document.SaveUndo(FALSE);
    auto start = std::chrono::steady_clock::now();
    document.BeginUndoAction(TRUE);
    editor.Key(13, 0);
    document.SaveUndo(TRUE);
    state.SetIterationTime(Seconds(start));
    editor.Key(8, 0);
    editor.Key(8, 0);
    document.SaveUndo(FALSE);
  }
  Finish(state, page);
}
BENCHMARK(BM_EnterUndoSnapshot)->Apply(Sizes);

void BM_QtTypeCharacter(benchmark::State& state) {
  const std::string page = Page(static_cast<size_t>(state.range(0)));
  QtEditor qt(page);
  for (auto _ : state) state.SetIterationTime(qt.Edit(&QtEditor::Type));
  Finish(state, page);
}
BENCHMARK(BM_QtTypeCharacter)->Apply(Sizes);

void BM_QtBackspace(benchmark::State& state) {
  const std::string page = Page(static_cast<size_t>(state.range(0)));
  QtEditor qt(page);
  for (auto _ : state) {
    qt.Edit(&QtEditor::Type);
    state.SetIterationTime(qt.Edit(&QtEditor::Backspace));
  }
  Finish(state, page);
}
BENCHMARK(BM_QtBackspace)->Apply(Sizes);

void BM_QtEnter(benchmark::State& state) {
  const std::string page = Page(static_cast<size_t>(state.range(0)));
  QtEditor qt(page);
  for (auto _ : state) {
    state.SetIterationTime(qt.Edit(&QtEditor::Enter));
    qt.Edit(&QtEditor::Backspace);
  }
  Finish(state, page);
}
BENCHMARK(BM_QtEnter)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  // The installed fonts are Qt's: measuring needs an application, on no screen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  return qnbench::RunWithGrowth(argc, argv);
}
