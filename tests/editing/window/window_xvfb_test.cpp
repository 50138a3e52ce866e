// The one check of the editing window on a real X server: a top-level window holding it is shown
// on an Xvfb display, a click and keys go in through the platform's input path, and the screen
// shows the typed text and the caret where the document says it is.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

#include "layout/tree/element.h"
#include "tests/support/editing_window.h"
#include "tests/support/xvfb_display.h"

namespace {

void Settle(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) PumpWaitingMessages();
}

QImage Screen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

int DarkPixels(const QImage& screen, const RECT& r) {
  int dark = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) dark += qGray(screen.pixel(x, y)) < 100;
  return dark;
}

// A client point of the editing window in the top-level window's coordinates.
QPoint InFrame(EditingWindow& w, QWindow* frame, POINT client) {
  w.view.ClientToScreen(&client);
  return frame->mapFromGlobal(QPoint(client.x, client.y));
}

RECT OnScreen(EditingWindow& w, RECT r) {
  POINT topLeft{r.left, r.top}, bottomRight{r.right, r.bottom};
  w.view.ClientToScreen(&topLeft);
  w.view.ClientToScreen(&bottomRight);
  return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

}  // namespace

TEST(EditingWindowXvfb, TypedTextAndTheCaretReachARealScreen) {
  if (!InXvfbChild()) {
    if (!HasXcbPlatform()) GTEST_SKIP() << "Qt's X11 platform plugin is not installed";
    XvfbDisplay display;
    std::string reason;
    if (!display.Start(800, 600, reason)) GTEST_SKIP() << reason;
    EXPECT_EQ(RunTestsOnDisplay(display.Name(), "EditingWindowXvfb.*", 120), 0);
    return;
  }

  // On the Xvfb display.
  ASSERT_EQ(QGuiApplication::platformName().toStdString(), "xcb");
  EditingWindow w(400, 300, "<p>start</p>");
  QWidget* top = WidgetOf(w.frame.m_hWnd);
  ASSERT_TRUE(top);
  QWindow* frame = top->windowHandle();
  ASSERT_TRUE(frame);
  const QImage shown = ScreenAfterShowing(w.frame.m_hWnd);
  ASSERT_TRUE(frame->isExposed());

  // A click at the end of the text, then two keys, all through the platform's input path.
  DOCUMENT& d = w.view.document;
  Element* run = d.root->firstChild->firstChild;
  POINT end{};
  run->GetCaretPos(end, run->text.GetLength());
  RECT line{0, end.y - d.caretHeight, end.x + 60, end.y};
  const int darkBefore = DarkPixels(shown, OnScreen(w, line));
  QTest::mouseClick(frame, Qt::LeftButton, Qt::NoModifier,
                    InFrame(w, frame, POINT{end.x + 30, end.y - 4}));
  Settle(100);
  for (char c : {'H', 'i'}) QTest::keyClick(frame, c);
  Settle(100);
  ASSERT_EQ(w.Body(), "<p>startHi</p>");

  // The caret drawn where the document has it, in its shown phase for the grab.
  w.view.KillTimer();
  d.caretOn = TRUE;
  w.view.DrawCaret();
  Settle(300);
  const QImage screen = Screen();
  const POINT caret{d.caretPoint.x - d.scrollPos.x, d.caretPoint.y - d.scrollPos.y};
  const RECT caretColumn = OnScreen(w, RECT{caret.x, caret.y - d.caretHeight + 1, caret.x + 2, caret.y});
  EXPECT_EQ(DarkPixels(screen, caretColumn), 2 * (d.caretHeight - 1));
  // Nothing dark just right of the caret: it stands at the end of the text.
  EXPECT_EQ(DarkPixels(screen, OnScreen(w, RECT{caret.x + 3, caret.y - d.caretHeight + 1,
                                                 caret.x + 40, caret.y})),
            0);
  // The two letters are on the screen.
  EXPECT_GT(DarkPixels(screen, OnScreen(w, line)), darkBefore + 2 * (d.caretHeight - 1));
}
