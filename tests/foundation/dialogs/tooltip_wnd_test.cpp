#include "foundation/dialogs/tooltip_wnd.h"

#include <gtest/gtest.h>

#include "control/tarvo_xeditor_ctrl.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/user/cursors.h"
#include "platform/user/window_dc.h"
#include "tests/support/gdi_canvas.h"
#include "tests/support/window_input.h"

namespace {

// A container being designed: the control makes no children of its own.
struct DesignSite : ControlSite {
  bool GetAmbientUserMode() override { return false; }
};

// The control with its window: the editing window and the source view stand in as the window's
// children.
struct ControlWindow : CTarvoXEditorCtrl {
  DesignSite site;
  LoggingWnd editor;
  LoggingWnd source;
  mutable int lookups = 0;
  ControlWindow() {
    SetClientSite(&site);
    CreateEx(0, nullptr, "control", WS_OVERLAPPED | WS_VISIBLE, CRect(50, 50, 650, 450), nullptr, 0);
    editor.Create(nullptr, "editor", WS_VISIBLE, CRect(0, 0, 600, 400), this, 2008);
    source.Create(nullptr, "source", 0, CRect(0, 0, 600, 400), this, 6001);
    sourceViewWindow = source.m_hWnd;
  }
  HWND GetSourceViewWindow() const override {
    ++lookups;
    return CTarvoXEditorCtrl::GetSourceViewWindow();
  }
};

RECT WindowRectOf(CWnd& w) {
  RECT r;
  w.GetWindowRect(&r);
  return r;
}

}  // namespace

TEST(TooltipWnd, ShowsTheTextUnderTheCursorSizedToIt) {
  FixedFonts fonts;  // "abc" measures 24 x 16
  ControlWindow control;
  CTooltipWnd tip;
  tip.owner = &control.editor;
  SetCursorPos(300, 200);
  tip.Show(1, "abc");
  ASSERT_TRUE(tip.m_hWnd);
  EXPECT_TRUE(tip.IsWindowVisible());
  RECT r = WindowRectOf(tip);
  EXPECT_EQ(r.left, 300);
  EXPECT_EQ(r.top, 220);
  EXPECT_EQ(r.right - r.left, 44);
  EXPECT_EQ(r.bottom - r.top, 20);
  EXPECT_EQ(tip.text, "abc");
  CClientDC dc(&tip);
  EXPECT_EQ(dc.GetPixel(0, 0), RGB(161, 161, 161));
  EXPECT_EQ(dc.GetPixel(43, 19), RGB(161, 161, 161));
  EXPECT_EQ(dc.GetPixel(5, 10), RGB(248, 249, 205));
  bool inked = false;
  for (int x = 10; x < 34; ++x) inked |= dc.GetPixel(x, 10) != RGB(248, 249, 205);
  EXPECT_TRUE(inked);  // the text is drawn from (10, 2)

  // An empty text leaves a shown tip exactly as it was.
  SetCursorPos(10, 10);
  tip.Show(1, "");
  EXPECT_TRUE(tip.IsWindowVisible());
  EXPECT_EQ(WindowRectOf(tip).left, 300);
  EXPECT_EQ(tip.text, "abc");

  // Measured as UTF-8 through the drawing layer: two characters of two and three bytes.
  tip.Show(1, "\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(WindowRectOf(tip).right - WindowRectOf(tip).left, 2 * 8 + 20);

  tip.Show(0, "abc");
  EXPECT_FALSE(tip.IsWindowVisible());
  // The owner is shown: the source view is never asked for.
  EXPECT_EQ(control.lookups, 0);
}

TEST(TooltipWnd, WhileTheSourceViewShowsTheFocusGoesBackToIt) {
  ControlWindow control;
  CTooltipWnd tip;
  tip.owner = &control.editor;
  control.editor.ShowWindow(SW_HIDE);
  tip.Show(1, "title");
  EXPECT_TRUE(control.source.Of(SCI_GRABFOCUS).empty());  // the source view is hidden too
  control.source.ShowWindow(SW_SHOW);
  tip.Show(1, "title");
  tip.Show(0, nullptr);
  EXPECT_EQ(control.source.Of(SCI_GRABFOCUS).size(), 2u);
  EXPECT_EQ(control.lookups, 1);  // the handle is found once and kept
}

TEST(TooltipWnd, TheFocusGoesStraightBackToTheWindowThatHadIt) {
  ControlWindow control;
  CTooltipWnd tip;
  tip.owner = &control.editor;
  tip.Show(1, "x");
  control.editor.SetFocus();
  tip.SetFocus();
  EXPECT_EQ(GetFocus(), control.editor.m_hWnd);
}
