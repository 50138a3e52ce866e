/*
 * Tests the list view and the tab control against an owner that keeps the WM_NOTIFY messages it
 * gets. Items and columns are set through the control wrappers and checked there and in the Qt
 * widgets below them. User actions are imitated by acting on those widgets directly. The list view
 * reports a selection change from either side, whereas the tab control reports only the user's
 * choice, so the notes are emptied before the list steps whose reports are counted.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTabBar>
#include <QTreeWidget>

#include "platform/controls/list_view.h"
#include "platform/controls/tab_control.h"
#include "platform/gdi/bitmap.h"
#include "tests/support/window_input.h"

namespace {

struct Owner : LoggingWnd {
  Owner() { CreateEx(0, nullptr, "dialog", WS_VISIBLE, CRect(0, 0, 500, 400), nullptr, 0); }
  // One notification reduced to plain values, copied out because the structure behind lParam
  // belongs to the sender. Codes that carry no item keep -1 and zero states.
  struct Note {
    UINT code;
    int item;
    UINT newState, oldState;
  };
  std::vector<Note> notes;
  LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override {
    if (message == WM_NOTIFY) {
      // Each notification structure starts with an NMHDR, so the code is read first and decides
      // which larger structure the pointer may be cast to.
      auto* header = reinterpret_cast<NMHDR*>(lp);
      Note n{header->code, -1, 0, 0};
      if (header->code == LVN_ITEMCHANGED) {
        auto* change = reinterpret_cast<NMLISTVIEW*>(lp);
        n = Note{header->code, change->iItem, change->uNewState, change->uOldState};
      } else if (header->code == NM_CLICK || header->code == NM_DBLCLK) {
        n.item = reinterpret_cast<NMITEMACTIVATE*>(lp)->iItem;
      }
      notes.push_back(n);
      // Zero lets the action go ahead; for TCN_SELCHANGING a nonzero answer would stop the tab
      // from changing. Returning here also keeps notifications out of the base class.
      return 0;
    }
    return LoggingWnd::WindowProc(message, wp, lp);
  }
  std::vector<UINT> Codes() const {
    std::vector<UINT> codes;
    for (const Note& n : notes) codes.push_back(n.code);
    return codes;
  }
};

}  // namespace

TEST(ListView, ColumnsAndItemsKeepTheirTextsImagesAndValues) {
  Owner owner;
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                          CRect(10, 21, 273, 190), &owner, 276));
  EXPECT_EQ(list.InsertColumn(0, "Name", LVCFMT_LEFT, 120), 0);
  EXPECT_EQ(list.InsertColumn(1, "Size", LVCFMT_RIGHT, 60), 1);
  // Inserting at 1 pushes Size to index 2, where its width of 60 is found on the next line.
  EXPECT_EQ(list.InsertColumn(1, "Dimensions", LVCFMT_RIGHT, 80), 1);  // before Size
  EXPECT_EQ(list.GetColumnWidth(2), 60);
  CImageList images;
  images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 4);
  CBitmap icons;
  // 80 pixels make five images of 16, so index 4, used by the second item, is the last one.
  icons.CreateDIBSection(80, 16);
  images.Add(&icons, 0x7D7C7B);
  list.SetImageList(images, LVSIL_SMALL);
  EXPECT_EQ(list.InsertItem(0, "..", 1), 0);
  EXPECT_EQ(list.InsertItem(1, "photo.jpg", 4), 1);
  list.SetItemText(1, 1, "100 X 150");
  // The literal is split because the digits after the no-break space would be read as part of the
  // hex escape.
  list.SetItemText(1, 2, "1\xC2\xA0" "234");
  list.SetItemData(1, 0xABCD);
  EXPECT_EQ(list.GetItemCount(), 2);
  EXPECT_EQ(list.GetItemText(1, 0), "photo.jpg");
  EXPECT_EQ(list.GetItemText(1, 2), "1\xC2\xA0" "234");
  EXPECT_EQ(list.GetItemData(1), 0xABCDu);
  auto* tree = qobject_cast<QTreeWidget*>(WidgetOf(list.m_hWnd));
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->columnCount(), 3);
  EXPECT_EQ(tree->headerItem()->text(1).toStdString(), "Dimensions");
  EXPECT_TRUE(tree->topLevelItem(1)->textAlignment(2) & Qt::AlignRight);
  EXPECT_FALSE(tree->topLevelItem(1)->icon(0).isNull());
  // Deleting a column moves the later ones left with their texts.
  EXPECT_TRUE(list.DeleteColumn(1));
  // With Dimensions gone, Size is column 1 again and has brought its text and its width along.
  EXPECT_EQ(list.GetItemText(1, 1), "1\xC2\xA0" "234");
  EXPECT_EQ(list.GetColumnWidth(1), 60);
  EXPECT_FALSE(list.DeleteColumn(5));
  EXPECT_TRUE(list.DeleteAllItems());
  EXPECT_EQ(list.GetItemCount(), 0);
}

TEST(ListView, SelectionChangesAreToldWhoeverMadeThemAndClicksAreTold) {
  Owner owner;
  CListCtrl list;
  list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_NOCOLUMNHEADER, CRect(10, 10, 260, 200), &owner, 275);
  list.InsertColumn(0, "Name", LVCFMT_LEFT, 200);
  // Inserting at the current count appends, so the items stand in the order a, b, c.
  for (const char* name : {"a", "b", "c"}) list.InsertItem(list.GetItemCount(), name);
  auto* tree = qobject_cast<QTreeWidget*>(WidgetOf(list.m_hWnd));
  EXPECT_TRUE(tree->isHeaderHidden());
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), -1);
  owner.notes.clear();
  // The last argument is a mask naming the state bits to change. A change made by the program is
  // told here too, as exactly one note.
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  ASSERT_EQ(owner.notes.size(), 1u);
  EXPECT_EQ(owner.notes[0].item, 1);
  EXPECT_EQ(owner.notes[0].newState, LVIS_SELECTED);
  EXPECT_EQ(owner.notes[0].oldState, 0u);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
  EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED), LVIS_SELECTED);
  // The user picks another: one loses its selection, the other gains it.
  owner.notes.clear();
  // Going through the widget stands for the user's pick. The loop below keeps just the selected
  // bit of each change, and the two changes are searched for without demanding an order.
  tree->setCurrentItem(tree->topLevelItem(2));
  std::vector<std::pair<int, UINT>> changes;
  for (const auto& n : owner.notes)
    if (n.code == LVN_ITEMCHANGED) changes.push_back({n.item, n.newState & LVIS_SELECTED});
  EXPECT_NE(std::find(changes.begin(), changes.end(), std::make_pair(1, 0u)), changes.end());
  EXPECT_NE(std::find(changes.begin(), changes.end(), std::make_pair(2, LVIS_SELECTED)), changes.end());
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
  owner.notes.clear();
  // Emitting the signals gives one click and one double click, without the extra events of a real
  // mouse.
  emit tree->itemClicked(tree->topLevelItem(0), 0);
  emit tree->itemDoubleClicked(tree->topLevelItem(0), 0);
  ASSERT_EQ(owner.Codes(), (std::vector<UINT>{NM_CLICK, NM_DBLCLK}));
  EXPECT_EQ(owner.notes[1].item, 0);
}

TEST(TabControl, TabsKeepTheirTextsAndOnlyTheUsersChoiceIsTold) {
  Owner owner;
  CTabCtrl tabs;
  ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(4, 3, 280, 214), &owner, 294));
  EXPECT_EQ(tabs.InsertItem(0, "Browse"), 0);
  EXPECT_EQ(tabs.InsertItem(1, "Search"), 1);
  EXPECT_EQ(tabs.InsertItem(2, "URL"), 2);
  EXPECT_EQ(tabs.GetItemCount(), 3);
  EXPECT_EQ(tabs.GetCurSel(), 0);
  // SetCurSel returns the tab selected before, here 0, and -1 for an index that does not exist.
  EXPECT_EQ(tabs.SetCurSel(2), 0);
  EXPECT_EQ(tabs.SetCurSel(9), -1);
  EXPECT_TRUE(owner.notes.empty());  // the program's choice tells no one
  char text[8];
  TCITEM item;
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  ASSERT_TRUE(tabs.GetItem(1, &item));
  EXPECT_STREQ(text, "Search");
  auto* bar = WidgetOf(tabs.m_hWnd)->findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  // A click on a tab comes in two steps: the press announces the change, and the new current index
  // completes it.
  emit bar->tabBarClicked(1);
  bar->setCurrentIndex(1);
  EXPECT_EQ(owner.Codes(), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
  EXPECT_EQ(tabs.GetCurSel(), 1);
  // The display area lies below the tabs, inside the frame.
  RECT area{0, 0, 276, 211};
  // FALSE turns the control's rectangle, 276 by 211, into the display area, and TRUE goes the
  // other way. Doing both must give back the same rectangle.
  tabs.AdjustRect(FALSE, &area);
  EXPECT_EQ(area.top, bar->height() + 2);
  EXPECT_EQ(area.left, 2);
  tabs.AdjustRect(TRUE, &area);
  EXPECT_EQ(CRect(area), CRect(0, 0, 276, 211));
  EXPECT_TRUE(tabs.DeleteItem(0));
  EXPECT_TRUE(tabs.DeleteAllItems());
  EXPECT_EQ(tabs.GetItemCount(), 0);
}
