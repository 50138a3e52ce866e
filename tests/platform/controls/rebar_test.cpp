/*
 * Tests the rebar at two levels: the layout functions on plain band records, and the control with
 * real child windows. Layout takes the bands in order, breaks them into rows, writes each band's
 * rectangle and returns the total height. The control applies such a layout to windows that stay
 * children of the owner, so positions are converted between rebar, screen and owner coordinates.
 * Dragging is imitated with mouse events on a gripper, and the owner records the notifications.
 */
#include <gtest/gtest.h>

#include "platform/controls/combo_box_ex.h"
#include "platform/controls/rebar.h"
#include "platform/controls/rebar_layout.h"
#include "platform/controls/toolbar.h"
#include "tests/support/window_input.h"

namespace {

// Builds a band with a gripper. A width counts the whole band, child plus 12 pixels of header and
// edge, so a least child width of 150 means a band of at least 162.
RebarBandPlace Band(int minChild, int width, bool breakBefore = false, int height = 22) {
  RebarBandPlace b;
  b.gripper = true;
  b.minChildWidth = minChild;
  b.width = width;
  b.breakBefore = breakBefore;
  b.childHeight = height;
  return b;
}

struct Owner : LoggingWnd {
  Owner() { CreateEx(0, nullptr, "owner", WS_VISIBLE, CRect(0, 0, 600, 300), nullptr, 0); }
  std::vector<UINT> notified;
  LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override {
    if (message == WM_NOTIFY) notified.push_back(reinterpret_cast<NMHDR*>(lp)->code);
    return LoggingWnd::WindowProc(message, wp, lp);
  }
};

// A child window of the owner, as a band's toolbar is.
HWND Child(Owner& owner, int width, int height) {
  return CreateWindowEx(0, nullptr, "child", WS_CHILD | WS_VISIBLE, 0, 0, width, height, owner.m_hWnd, 0);
}

// GetWindowRect answers in screen coordinates, so the corner is converted to the client area of
// the given parent before it is compared.
POINT PlaceIn(HWND window, HWND parent) {
  RECT r;
  GetWindowRect(window, &r);
  POINT p{r.left, r.top};
  ScreenToClient(parent, &p);
  return p;
}

}  // namespace

TEST(RebarLayout, BandsKeepTheirWidthsShrinkFromTheLastAndTheLastTakesTheRest) {
  // One layout to try: the bands and the width on offer, then the edges and top expected for each
  // band and the height of all rows.
  struct Case {
    std::vector<RebarBandPlace> bands;
    int width;
    std::vector<int> lefts, rights, tops;
    int height;
  };
  // In the third case 300 + 200 is 250 too much for the width: the last band gives 148 and stops
  // at its least, 52, and the first gives the other 102, which leaves 198. A row is 4 pixels
  // higher than its highest child, so children of 22 and 30 make rows of 26 and 34, together 60.
  const Case cases[] = {
      // room to spare: the last band of the row takes it
      {{Band(150, 162), Band(40, 60)}, 400, {0, 162}, {162, 400}, {0, 0}, 26},
      // too narrow: the last band gives way first, down to its least
      {{Band(150, 162), Band(40, 200)}, 250, {0, 162}, {162, 250}, {0, 0}, 26},
      {{Band(150, 300), Band(40, 200)}, 250, {0, 198}, {198, 250}, {0, 0}, 26},
      // never below the least, even past the edge
      {{Band(150, 162), Band(40, 52)}, 100, {0, 162}, {162, 214}, {0, 0}, 26},
      // a break starts a row; rows stack by their highest child
      {{Band(10, 100), Band(10, 100, true, 30), Band(10, 50)}, 300, {0, 0, 100}, {300, 100, 300}, {0, 26, 26}, 60},
      {{}, 300, {}, {}, {}, 0},
  };
  for (const Case& c : cases) {
    // Layout writes into the bands, and the cases are const, so it works on a copy.
    std::vector<RebarBandPlace> bands = c.bands;
    EXPECT_EQ(LayoutRebarBands(bands, c.width), c.height);
    for (size_t i = 0; i < bands.size(); ++i) {
      EXPECT_EQ(bands[i].rect.left, c.lefts[i]) << i;
      EXPECT_EQ(bands[i].rect.right, c.rights[i]) << i;
      EXPECT_EQ(bands[i].rect.top, c.tops[i]) << i;
    }
  }
  std::vector<RebarBandPlace> row = {Band(150, 300), Band(40, 100), Band(20, 100)};
  MinimizeRebarBand(row, 0);
  EXPECT_EQ(row[0].width, 162);
  // The first band is already at its least, 162, and the last one needs 20 + 12 = 32. The middle
  // band gets what is left of 400, which is 206.
  MaximizeRebarBand(row, 1, 400);
  EXPECT_EQ(row[1].width, 400 - 162 - 32);
  EXPECT_EQ(row[2].width, 32);
  std::vector<RebarBandPlace> plain = {Band(40, 0)};
  // Without a gripper the child starts after the smaller plain header.
  plain[0].gripper = false;
  LayoutRebarBands(plain, 50);
  EXPECT_EQ(plain[0].child.left, kRebarPlainHeader);
}

TEST(Rebar, BandsPlaceTheirChildrenWhichStayTheChildrenOfTheirMaker) {
  Owner owner;
  CReBar rebar;
  ASSERT_TRUE(rebar.Create(&owner));
  EXPECT_EQ(rebar.GetDlgCtrlID(), static_cast<int>(AFX_IDW_REBAR));
  EXPECT_TRUE(rebar.GetStyle() & RBS_BANDBORDERS);
  rebar.MoveWindow(1, 1, 400, 60);
  HWND first = Child(owner, 150, 22);
  HWND second = Child(owner, 80, 22);
  CWnd* firstWnd = CWnd::FromHandle(first);
  ASSERT_TRUE(rebar.AddBar(firstWnd, nullptr, nullptr, RBBS_GRIPPERALWAYS));
  REBARBANDINFO info;
  info.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_STYLE | RBBIM_IDEALSIZE;
  // The break style puts this band on a second row, so the bar has two rows of 26 and a height of
  // 52.
  info.fStyle = RBBS_GRIPPERALWAYS | RBBS_BREAK;
  info.hwndChild = second;
  info.cxMinChild = 20;
  info.cyMinChild = 22;
  info.cx = 100;
  info.cxIdeal = 80;
  // An index of -1, cast to unsigned, appends the band.
  ASSERT_TRUE(rebar.InsertBand(static_cast<UINT>(-1), &info));
  EXPECT_EQ(rebar.GetBandCount(), 2u);
  EXPECT_EQ(rebar.GetRowCount(), 2u);
  EXPECT_EQ(rebar.GetBarHeight(), 52u);
  // A band only positions its child window; the parent stays the one it was created with.
  EXPECT_EQ(GetParent(second), owner.m_hWnd);
  RECT band;
  ASSERT_TRUE(rebar.GetRect(1, &band));
  EXPECT_EQ(CRect(band), CRect(0, 26, 400, 52));
  POINT at = PlaceIn(second, owner.m_hWnd);
  // Band rectangles are relative to the rebar, so its own offset of 1 in the owner is added to the
  // header and to the row's top.
  EXPECT_EQ(at.x, 1 + kRebarGripperHeader);
  EXPECT_EQ(at.y, 1 + 26 + kRebarRowMargin);
  // The children follow the rebar.
  rebar.MoveWindow(11, 21, 400, 60);
  at = PlaceIn(second, owner.m_hWnd);
  EXPECT_EQ(at.x, 11 + kRebarGripperHeader);
  EXPECT_EQ(at.y, 21 + 26 + kRebarRowMargin);
  // Deleting a band hides its child; hiding the rebar hides the rest.
  ASSERT_TRUE(rebar.DeleteBand(1));
  // The child's own style bit is read, because the window still exists after its band is gone.
  EXPECT_FALSE(GetWindowLongPtr(second, GWL_STYLE) & WS_VISIBLE);
  rebar.ShowWindow(SW_HIDE);
  EXPECT_FALSE(GetWindowLongPtr(first, GWL_STYLE) & WS_VISIBLE);
  rebar.ShowWindow(SW_SHOW);
  EXPECT_TRUE(GetWindowLongPtr(first, GWL_STYLE) & WS_VISIBLE);
  // The return value is the colour before the call, CLR_DEFAULT as long as none was set.
  EXPECT_EQ(rebar.SetBkColor(0xFFFFFF), CLR_DEFAULT);
  EXPECT_EQ(rebar.GetBkColor(), 0xFFFFFFu);
}

TEST(Rebar, MinimizingAndMaximizingMoveTheBordersOfOneRow) {
  Owner owner;
  CReBar rebar;
  rebar.Create(&owner);
  rebar.MoveWindow(1, 1, 500, 30);
  CComboBoxEx styles;
  styles.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(2, 1, 150, 450), &owner, 6004);
  CToolBarCtrl tools;
  tools.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &owner, 0xE800);
  TBBUTTON b;
  b.idCommand = 36000;
  b.fsState = TBSTATE_ENABLED;
  tools.AddButtons(1, &b);
  rebar.AddBar(&styles);
  rebar.AddBar(&tools);
  REBARBANDINFO size;
  size.fMask = RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_IDEALSIZE;
  size.cxMinChild = size.cx = size.cxIdeal = 150;
  size.cyMinChild = 22;
  // This replaces the sizes AddBar chose for the combo box with a least and ideal width of 150.
  rebar.SetBandInfo(0, &size);
  CRect fit(1, 1, 499, 30);
  rebar.SizeToRect(fit);
  rebar.MinimizeBand(0);
  // Minimizing first sends the spare room to the second band, and maximizing that one keeps it
  // there. The bar is 499 - 1 = 498 wide, which is where the second band must end.
  rebar.MaximizeBand(1);
  RECT r0, r1;
  rebar.GetRect(0, &r0);
  rebar.GetRect(1, &r1);
  EXPECT_EQ(r0.right - r0.left, kRebarGripperHeader + 150 + kRebarBandEdge);
  EXPECT_EQ(r1.left, r0.right);
  EXPECT_EQ(r1.right, 498);
  REBARBANDINFO read;
  read.fMask = RBBIM_SIZE | RBBIM_CHILD;
  rebar.GetBandInfo(1, &read);
  EXPECT_EQ(read.hwndChild, tools.m_hWnd);
  // The size read back is the width of the whole band, header included, not that of its child.
  EXPECT_EQ(read.cx, static_cast<UINT>(r1.right - r1.left));
  // The combo box keeps the height of its field, whatever height it was made with.
  RECT field;
  styles.GetWindowRect(&field);
  EXPECT_LT(field.bottom - field.top, 40);
}

TEST(Rebar, DraggingAGripperMovesTheBorderAndTellsTheParent) {
  Owner owner;
  CReBar rebar;
  rebar.Create(&owner);
  rebar.MoveWindow(0, 0, 400, 30);
  HWND a = Child(owner, 100, 22), b = Child(owner, 100, 22);
  rebar.AddBar(CWnd::FromHandle(a));
  rebar.AddBar(CWnd::FromHandle(b));
  RECT before;
  rebar.GetRect(1, &before);
  owner.notified.clear();
  // Four pixels into the band lies on its gripper. A drag needs a press, a move with the button
  // held and a release, in that order.
  POINT grip{before.left + 4, 10};
  SendMouse(rebar.m_hWnd, QEvent::MouseButtonPress, Qt::LeftButton, grip, Qt::LeftButton);
  SendMouse(rebar.m_hWnd, QEvent::MouseMove, Qt::NoButton, POINT{grip.x - 30, 10}, Qt::LeftButton);
  SendMouse(rebar.m_hWnd, QEvent::MouseButtonRelease, Qt::LeftButton, POINT{grip.x - 30, 10}, Qt::NoButton);
  RECT after;
  rebar.GetRect(1, &after);
  EXPECT_EQ(after.left, before.left - 30);
  // The band cannot be pushed past the least width of the one after it.
  SendMouse(rebar.m_hWnd, QEvent::MouseButtonPress, Qt::LeftButton, POINT{after.left + 4, 10}, Qt::LeftButton);
  SendMouse(rebar.m_hWnd, QEvent::MouseMove, Qt::NoButton, POINT{after.left + 204, 10}, Qt::LeftButton);
  SendMouse(rebar.m_hWnd, QEvent::MouseButtonRelease, Qt::LeftButton, POINT{after.left + 204, 10}, Qt::NoButton);
  rebar.GetRect(1, &after);
  // The second drag asks for 200 pixels to the right, but the last band keeps its least width, 100
  // + 12, and ends at 400, so its left edge stops at 288.
  EXPECT_EQ(after.right - after.left, kRebarGripperHeader + 100 + kRebarBandEdge);
  // One notification for each of the two drags, the one cut short included.
  EXPECT_EQ(owner.notified, (std::vector<UINT>{RBN_LAYOUTCHANGED, RBN_LAYOUTCHANGED}));
}
