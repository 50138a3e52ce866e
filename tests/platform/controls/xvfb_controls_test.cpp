// The one check of the new controls on a real X server: a rebar with a toolbar band and a
// Scintilla view beside it show their pixels on an Xvfb display. Every other test runs on Qt's
// offscreen platform.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#include "platform/controls/rebar.h"
#include "platform/controls/scintilla.h"
#include "platform/controls/toolbar.h"
#include "platform/gdi/bitmap.h"
#include "tests/support/window_input.h"
#include "tests/support/xvfb_display.h"

namespace {

// Left and top are included, right and bottom are not. The rectangle must lie inside the screen
// image, since QImage has no pixels to give beyond its edges; each match adds 1.
int Count(const QImage& screen, const RECT& r, bool (*match)(QRgb)) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += match(screen.pixel(x, y));
  return n;
}

}  // namespace

TEST(XvfbControls, TheToolbarInItsRebarAndTheSourceViewReachARealScreen) {
  // The test body runs in two processes. The outer one starts the display, runs this same test
  // again in a child on that display and passes if the child ends with 0; it returns before
  // creating a window of its own.
  if (!InXvfbChild()) {
    if (!HasXcbPlatform()) GTEST_SKIP() << "Qt's X11 platform plugin is not installed";
    XvfbDisplay display;
    std::string reason;
    if (!display.Start(800, 600, reason)) GTEST_SKIP() << reason;
    EXPECT_EQ(RunTestsOnDisplay(display.Name(), "XvfbControls.*", 120), 0);
    return;
  }

  // Without this check the child could pass on another platform and prove nothing about X11.
  ASSERT_EQ(QGuiApplication::platformName().toStdString(), "xcb");
  LoggingWnd control;
  control.CreateEx(0, nullptr, "control", WS_POPUP | WS_VISIBLE, CRect(50, 50, 550, 450), nullptr, 0);
  CReBar rebar;
  ASSERT_TRUE(rebar.Create(&control));
  rebar.MoveWindow(1, 1, 497, 29);
  CImageList images;
  images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 4);
  CBitmap red;
  red.CreateDIBSection(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) red.GetDIBRow(y)[x] = 0xFFFF0000;
  images.Add(&red, 0x7D7C7B);
  CToolBar bar;
  ASSERT_TRUE(bar.CreateEx(&control, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP));
  bar.SetImageList(images);
  TBBUTTON button;
  button.idCommand = 36000;
  button.fsState = TBSTATE_ENABLED;
  bar.AddButtons(1, &button);
  rebar.AddBar(&bar);
  HWND source = CreateWindowEx(WS_EX_CLIENTEDGE, SCINTILLA_CLASS, "TarvoXEditor", WS_CHILD | WS_VISIBLE, 1, 40,
                               497, 358, control.m_hWnd, 6001);
  ASSERT_NE(source, nullptr);
  std::string text;
  for (int i = 0; i < 20; ++i) text += "<p class=\"line\">Line of markup text</p>\n";
  SendMessage(source, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));

  QImage screen = ScreenAfterShowing(control.m_hWnd);
  RECT item;
  bar.GetItemRect(0, &item);
  POINT corner{item.left, item.top};
  bar.ClientToScreen(&corner);
  // GetItemRect answers in the toolbar's client coordinates, while the picture is of the screen.
  // Only the corner is converted; the width and height are carried over.
  RECT onScreen{corner.x, corner.y, corner.x + item.right - item.left, corner.y + item.bottom - item.top};
  // The mask drops the alpha byte. The icon is 16 x 16 = 256 red pixels, so more than 100 proves
  // it is visible without asking for every pixel.
  EXPECT_GT(Count(screen, onScreen, [](QRgb p) { return (p & 0xFFFFFF) == 0xFF0000; }), 100);  // the icon
  RECT view;
  GetWindowRect(source, &view);
  // GetWindowRect already answers in screen coordinates, so nothing is converted here.
  EXPECT_GT(Count(screen, view, [](QRgb p) { return qGray(p) < 100; }), 200);  // the text
}
