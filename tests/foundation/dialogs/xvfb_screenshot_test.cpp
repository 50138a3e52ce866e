// The one check on a real X server: the message box and the tool tip show on an Xvfb display and
// their pixels are on the screen. Every other test runs on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#include "foundation/dialogs/message_box_dlg.h"
#include "foundation/dialogs/tooltip_wnd.h"
#include "platform/user/cursors.h"
#include "tests/support/modal_answer.h"
#include "tests/support/window_input.h"
#include "tests/support/xvfb_display.h"

namespace {

QRgb At(const QImage& screen, int x, int y) { return screen.pixel(x, y) & 0xFFFFFF; }

int DarkPixels(const QImage& screen, const RECT& r) {
  int dark = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) dark += qGray(screen.pixel(x, y)) < 100;
  return dark;
}

}  // namespace

TEST(XvfbScreenshot, TheMessageBoxAndTheToolTipReachARealScreen) {
  if (!InXvfbChild()) {
    if (!HasXcbPlatform()) GTEST_SKIP() << "Qt's X11 platform plugin is not installed";
    XvfbDisplay display;
    std::string reason;
    if (!display.Start(800, 600, reason)) GTEST_SKIP() << reason;
    EXPECT_EQ(RunTestsOnDisplay(display.Name(), "XvfbScreenshot.*", 120), 0);
    return;
  }

  // On the Xvfb display.
  ASSERT_EQ(QGuiApplication::platformName().toStdString(), "xcb");
  CMessageBoxDlg box;
  box.title = "Quillnote";
  box.text = "Incorrect XML<br />Reason: the end tag is missing";
  box.okCaption = "OK";
  RunModalWith(box, [](CDialog& d) {
    QImage screen = ScreenAfterShowing(d.m_hWnd);
    RECT frame;
    d.GetWindowRect(&frame);
    ASSERT_GT(frame.right - frame.left, 100);
    // The box's face, the screen's black around it, and text in the message area.
    EXPECT_EQ(At(screen, frame.left + 2, frame.bottom - 3), 0xF0F0F0u);
    EXPECT_EQ(At(screen, frame.left - 3, frame.top + 3), 0x000000u);
    RECT text;
    d.GetDlgItem(IDC_MESSAGE_TEXT)->GetWindowRect(&text);
    EXPECT_GT(DarkPixels(screen, text), 20);
  }, IDOK);

  CTooltipWnd tip;
  SetCursorPos(120, 100);
  tip.Show(1, "A tip on the screen");
  RECT r;
  tip.GetWindowRect(&r);
  EXPECT_EQ(r.top, 120);
  QImage screen = ScreenAfterShowing(tip.m_hWnd);
  EXPECT_EQ(At(screen, r.left, r.top), 0xA1A1A1u);  // the grey frame
  EXPECT_EQ(At(screen, r.right - 1, r.bottom - 1), 0xA1A1A1u);
  EXPECT_EQ(At(screen, r.left + 3, r.top + 3), 0xF8F9CDu);  // the pale yellow face
  EXPECT_GT(DarkPixels(screen, RECT{r.left + 10, r.top + 2, r.right - 2, r.bottom - 2}), 10);
  tip.Show(0, nullptr);
}
