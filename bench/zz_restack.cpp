/*
 * Times repeated layout of a document's body, and a single GetAreaInfo call, on generated pages of
 * 256, 1024 and 4096 KB, and prints one line of figures per size. Each size gets its own new
 * document.
 */
#include <QGuiApplication>
#include <chrono>
#include <iostream>
#include "bench/pages.h"
#include "layout/tree/element.h"
#include "layout/tree/element_drawing.h"
#include "tests/support/test_document.h"
int main(int argc, char** argv) {
  // The final 0 keeps a platform already set in the environment. The call has to precede
  // QGuiApplication, which chooses its platform when constructed.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  for (size_t kb : {256, 1024, 4096}) {
    TestDocument doc;
    doc.window.document.viewRect = RECT{0, 0, 800, 600};
    doc.window.LoadDocument(qnbench::Page(kb * 1024).c_str());
    Element* body = doc.window.document.root;
    CDC* dc = body->drawing->memoryDC.get();
    auto t = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) body->CalcLayout(dc, TRUE, FALSE);
    // Five passes are timed together, so the printed figure is the mean of one.
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count() / 5;
    auto t2 = std::chrono::steady_clock::now();
    body->GetAreaInfo(0, 0);
    double s2 = std::chrono::duration<double>(std::chrono::steady_clock::now() - t2).count();
    std::cout << kb << " KB: children " << body->childCount << " restack " << s * 1000 << " ms, areainfo " << s2*1000 << " ms\n";
  }
}
