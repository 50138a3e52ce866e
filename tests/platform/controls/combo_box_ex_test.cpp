/*
 * Drives an extended combo box through its item structures and through the Qt widget behind its
 * window. The mask of an item structure says which fields a call reads or writes, so one structure
 * is reused with different masks. Notifications go to the box's own OnCommand and then arrive at
 * the owner as WM_COMMAND, and both ends keep a list that the tests compare.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>

#include "platform/controls/combo_box_ex.h"
#include "platform/gdi/bitmap.h"
#include "tests/support/window_input.h"

namespace {

struct Owner : LoggingWnd {
  Owner() { CreateEx(0, nullptr, "owner", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0); }
  std::vector<std::pair<int, int>> commands;  // id, code
  LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override {
    if (message == WM_COMMAND) commands.push_back({LOWORD(wp), HIWORD(wp)});
    return LoggingWnd::WindowProc(message, wp, lp);
  }
};

// The style list's box: it widens its list when the list drops down, as it hears first.
struct AutoWidthBox : CComboBoxEx {
  std::vector<int> heard;
  BOOL OnCommand(WPARAM wp, LPARAM lp) override {
    // Recorded before the base class runs, so the list shows what the box itself was told.
    heard.push_back(HIWORD(wp));
    if (HIWORD(wp) == CBN_DROPDOWN) SetDroppedWidth(333);
    return CComboBoxEx::OnCommand(wp, lp);
  }
};

int Insert(CComboBoxEx& box, const char* text, int image, int indent) {
  COMBOBOXEXITEM item;
  item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_INDENT;
  // An index of -1 appends, and InsertItem returns the index the item got.
  item.iItem = -1;
  item.pszText = const_cast<char*>(text);
  item.iImage = item.iSelectedImage = image;
  item.iIndent = indent;
  return box.InsertItem(&item);
}

}  // namespace

TEST(ComboBoxEx, ItemsKeepTheirImagesIndentsAndTexts) {
  Owner owner;
  CComboBoxEx box;
  ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(2, 1, 150, 450), &owner, 6004));
  CImageList images;
  images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 4);
  CBitmap marks;
  // A strip 48 wide cut into images of 16 gives three, with indexes 0 to 2.
  marks.CreateDIBSection(48, 16);
  images.Add(&marks, 0x7D7C7B);
  EXPECT_EQ(box.SetImageList(images), nullptr);
  EXPECT_EQ(Insert(box, "None", -1, 0), 0);
  // The literal is split because the "e" would otherwise be read as another digit of the hex
  // escape.
  EXPECT_EQ(Insert(box, "[Gr\xC3\xB6\xC3\x9F" "e]", 1, 0), 1);
  EXPECT_EQ(Insert(box, "Heading 1", -1, 2), 2);
  EXPECT_EQ(box.GetCount(), 3);

  COMBOBOXEXITEM read;
  // The text needs 3 + 2 + 2 bytes up to the sharp s, and with the NUL that makes 8. Seven bytes
  // therefore hold only the first 5 and the NUL.
  char text[7];
  read.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_INDENT;
  read.iItem = 1;
  read.pszText = text;
  read.cchTextMax = sizeof text;
  ASSERT_TRUE(box.GetItem(&read));
  EXPECT_STREQ(text, "[Gr\xC3\xB6");  // cut before the character it could not hold whole
  EXPECT_EQ(read.iImage, 1);
  read.iItem = 2;
  box.GetItem(&read);
  EXPECT_EQ(read.iIndent, 2);

  COMBOBOXEXITEM mark;
  mark.mask = CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
  mark.iItem = 2;
  mark.iImage = mark.iSelectedImage = 0;
  EXPECT_TRUE(box.SetItem(&mark));
  read.mask = CBEIF_IMAGE;
  box.GetItem(&read);
  EXPECT_EQ(read.iImage, 0);
  // Three items have indexes 0 to 2, so 7 must fail for setting and for getting.
  mark.iItem = 7;
  EXPECT_FALSE(box.SetItem(&mark));
  read.iItem = 7;
  EXPECT_FALSE(box.GetItem(&read));

  EXPECT_EQ(box.SetCurSel(2), 2);
  EXPECT_EQ(box.GetCurSel(), 2);
  EXPECT_TRUE(owner.commands.empty());  // setting tells no one
  box.ResetContent();
  EXPECT_EQ(box.GetCount(), 0);
  EXPECT_EQ(box.GetCurSel(), CB_ERR);
}

TEST(ComboBoxEx, NotificationsReachTheBoxFirstAndThenItsParent) {
  Owner owner;
  AutoWidthBox box;
  box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(2, 1, 150, 450), &owner, 6004);
  Insert(box, "None", -1, 0);
  Insert(box, "Strong", -1, 0);
  auto* combo = qobject_cast<QComboBox*>(WidgetOf(box.m_hWnd));
  ASSERT_NE(combo, nullptr);
  combo->showPopup();
  // The width was set inside OnCommand, while the popup was opening, and it already applies to
  // this popup.
  EXPECT_EQ(box.GetDroppedWidth(), 333);
  EXPECT_GE(combo->view()->minimumWidth(), 333);
  combo->hidePopup();
  combo->activated(1);  // what a user's choice does
  EXPECT_EQ(box.heard, (std::vector<int>{CBN_DROPDOWN, CBN_CLOSEUP, CBN_SELCHANGE}));
  EXPECT_EQ(owner.commands, (std::vector<std::pair<int, int>>{{6004, CBN_DROPDOWN}, {6004, CBN_CLOSEUP}, {6004, CBN_SELCHANGE}}));
}
