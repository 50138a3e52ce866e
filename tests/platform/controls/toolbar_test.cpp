/*
 * The tests drive the toolbar and the image list through their message-style calls and read the
 * outcome twice, from the control's own answers and from the Qt widgets behind it. An Owner stands
 * as the parent, so a click travels from the QToolButton through the toolbar to the owner's
 * WM_COMMAND, and tips travel back through WM_NOTIFY. Pictures painted pixel by pixel give the
 * image lists known colours to look for. In each toolbar test the owner is declared before the
 * bar, so the bar goes first when the test ends.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QToolButton>
#include <QWidget>

#include "platform/controls/internal/image_list_images.h"
#include "platform/controls/toolbar.h"
#include "platform/gdi/bitmap.h"
#include "tests/support/window_input.h"

namespace {

// The toolbar's parent: records commands and answers tip requests from its table.
struct Owner : LoggingWnd {
  Owner() { CreateEx(0, nullptr, "owner", WS_VISIBLE, CRect(0, 0, 600, 200), nullptr, 0); }
  std::map<int, std::u16string> tips;
  std::vector<int> commands;
  bool emptyOnCommand = false;  // as a rebuild of the toolbar from a button's own click
  // A command is recorded before the bar is emptied and then still goes on to LoggingWnd. A
  // notification stops here with 0, whether or not a tip was found.
  LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override {
    if (message == WM_COMMAND) commands.push_back(LOWORD(wp));
    if (message == WM_COMMAND && emptyOnCommand) {
      // For a control's command the LPARAM carries the control's handle. Deleting from the highest
      // index down keeps the remaining indexes valid: with two buttons, 1 goes first and then 0.
      HWND bar = reinterpret_cast<HWND>(lp);
      for (LRESULT i = ::SendMessage(bar, TB_BUTTONCOUNT) - 1; i >= 0; --i)
        ::SendMessage(bar, TB_DELETEBUTTON, static_cast<WPARAM>(i));
    }
    if (message == WM_NOTIFY) {
      // The answer points into the string kept in the map, so that entry must stay unchanged while
      // the toolbar reads it. The count() check comes first because operator[] would add an empty
      // tip for an unknown command.
      auto* info = reinterpret_cast<NMTTDISPINFOW*>(lp);
      if (info->hdr.code == TTN_NEEDTEXTW && tips.count(static_cast<int>(info->hdr.idFrom)))
        info->lpszText = tips[static_cast<int>(info->hdr.idFrom)].c_str();
      return 0;
    }
    return LoggingWnd::WindowProc(message, wp, lp);
  }
};

// A picture of one colour with a frame of the mask colour.
void Paint(CBitmap& bitmap, int width, int height, DWORD colour, DWORD frame) {
  bitmap.CreateDIBSection(width, height);
  // The frame is the top row and the first column of each 16 pixels. A strip 48 wide has frame
  // columns 0, 16 and 32, one at the left of each image, so (0, 5) is frame and (5, 5) is colour.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bitmap.GetDIBRow(y)[x] = (x % 16 == 0 || y == 0) ? frame : colour;
}

// The index counts the direct QToolButton children, which matches the toolbar's own index in the
// tests that use it because they add no separators. It must be zero or more; past the end the
// answer is null.
QToolButton* ButtonAt(HWND toolbar, int index) {
  auto buttons = WidgetOf(toolbar)->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
  return index < buttons.size() ? buttons[index] : nullptr;
}

TBBUTTON Button(int image, int command, BYTE style) {
  TBBUTTON b;
  b.iBitmap = image;
  b.idCommand = command;
  b.fsState = TBSTATE_ENABLED;
  b.fsStyle = style;
  return b;
}

}  // namespace

TEST(ImageList, MaskedPicturesAddTransparentAndAStripAddsOneImageAPiece) {
  CImageList list;
  ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 4));
  CBitmap strip;
  Paint(strip, 48, 16, 0xFFFF0000, 0xFF7B7C7D);  // the mask 0x7D7C7B, as bytes blue-green-red
  // Add answers the index of the first new image, 0 in an empty list. The strip is cut by the
  // list's image width, so 48 / 16 gives three images.
  EXPECT_EQ(list.Add(&strip, 0x7D7C7B), 0);
  EXPECT_EQ(list.GetImageCount(), 3);
  QImage first = ImageListImage(list, 0);
  EXPECT_EQ(qAlpha(first.pixel(0, 5)), 0);
  EXPECT_EQ(first.pixel(5, 5), 0xFFFF0000u);
  list.SetBkColor(0x00FF00);  // transparent pixels show the background
  // Pure green reads the same in COLORREF and in QRgb order, so only the opaque alpha is added to
  // the expected value.
  EXPECT_EQ(ImageListImage(list, 0).pixel(0, 5), 0xFF00FF00u);
  EXPECT_TRUE(ImageListImage(list, 3).isNull());
  // The raw handle is taken before the delete, so that the list can still be asked for by it
  // afterwards.
  HIMAGELIST gone = list.GetSafeHandle();
  list.DeleteImageList();
  EXPECT_EQ(ImageList_GetImageCount(gone), 0);  // a dead handle finds nothing
  EXPECT_TRUE(ImageListImage(gone, 0).isNull());
  EXPECT_EQ(ImageList_Create(0, 16, ILC_COLOR24, 0, 4), nullptr);
}

TEST(Toolbar, ButtonsAndSeparatorsLieFromTheLeftAndTheToolbarTakesTheirSize) {
  Owner owner;
  CToolBar bar;
  ASSERT_TRUE(bar.CreateEx(&owner, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT,
                           WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS, CRect(0, 0, 0, 0)));
  EXPECT_EQ(bar.GetDlgCtrlID(), static_cast<int>(AFX_IDW_TOOLBAR));
  EXPECT_EQ(bar.GetBarStyle(), CBRS_ALIGN_TOP | CBRS_TOOLTIPS);
  TBBUTTON buttons[] = {Button(0, 36000, TBSTYLE_CHECK), Button(-1, 0, TBSTYLE_SEP), Button(1, 36002, TBSTYLE_BUTTON)};
  ASSERT_TRUE(bar.AddButtons(3, buttons));
  EXPECT_EQ(bar.GetButtonCount(), 3);
  RECT r;
  ASSERT_TRUE(bar.GetItemRect(2, &r));
  // A button is 23 wide and a separator 8, so the third item starts at 23 + 8 = 31 and ends at 31
  // + 23 = 54.
  EXPECT_EQ(CRect(r), CRect(31, 0, 54, 22));
  bar.GetClientRect(&r);
  EXPECT_EQ(r.right, 54);
  EXPECT_EQ(r.bottom, 22);
  EXPECT_EQ(bar.CommandToIndex(36002), 2);
  EXPECT_EQ(bar.CommandToIndex(0), -1);  // separators have no command
  EXPECT_TRUE(bar.HideButton(36000));
  bar.GetItemRect(2, &r);
  // A hidden button gives up its space but keeps its index: item 2 is still the same button, now
  // right after the separator at 8, and the bar ends at 8 + 23 = 31.
  EXPECT_EQ(r.left, 8);
  bar.GetClientRect(&r);
  EXPECT_EQ(r.right, 31);
  // Deleting from the last down to the first empties it.
  for (int i = bar.GetButtonCount() - 1; i >= 0; --i) EXPECT_TRUE(bar.DeleteButton(i));
  EXPECT_EQ(bar.GetButtonCount(), 0);
  EXPECT_FALSE(bar.DeleteButton(0));
}

TEST(Toolbar, StatesAreKeptShownAndAnsweredByCommand) {
  Owner owner;
  CToolBarCtrl bar;
  bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &owner, 0xE800);
  TBBUTTON buttons[] = {Button(0, 7, TBSTYLE_CHECK), Button(1, 8, TBSTYLE_BUTTON)};
  bar.AddButtons(2, buttons);
  QToolButton* check = ButtonAt(bar.m_hWnd, 0);
  ASSERT_NE(check, nullptr);
  // Each change is checked in the toolbar's answer and on the widget, so a state that is kept but
  // not shown fails too.
  EXPECT_TRUE(bar.CheckButton(7));
  EXPECT_TRUE(bar.IsButtonChecked(7));
  EXPECT_TRUE(check->isChecked());
  EXPECT_TRUE(bar.EnableButton(7, FALSE));
  EXPECT_FALSE(bar.IsButtonEnabled(7));
  EXPECT_FALSE(check->isEnabled());
  EXPECT_TRUE(bar.PressButton(8));
  EXPECT_TRUE(bar.IsButtonPressed(8));
  EXPECT_TRUE(ButtonAt(bar.m_hWnd, 1)->isDown());
  EXPECT_FALSE(bar.CheckButton(99));
  EXPECT_FALSE(bar.IsButtonChecked(99));
  // Button 7 was checked and then disabled, so the enabled bit is gone and the checked bit stands
  // alone. An unknown command answers -1, which differs from a button with no state bits, 0.
  EXPECT_EQ(bar.SendMessage(TB_GETSTATE, 7), TBSTATE_CHECKED);
  EXPECT_EQ(bar.SendMessage(TB_GETSTATE, 99), -1);
}

TEST(Toolbar, AClickTogglesACheckButtonAndSendsItsCommandToTheParent) {
  Owner owner;
  CToolBarCtrl bar;
  bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &owner, 0xE800);
  TBBUTTON buttons[] = {Button(0, 36000, TBSTYLE_CHECK), Button(1, 36001, TBSTYLE_BUTTON)};
  bar.AddButtons(2, buttons);
  ButtonAt(bar.m_hWnd, 0)->click();
  EXPECT_TRUE(bar.IsButtonChecked(36000));
  ButtonAt(bar.m_hWnd, 0)->click();
  EXPECT_FALSE(bar.IsButtonChecked(36000));
  ButtonAt(bar.m_hWnd, 1)->click();
  // Both clicks on the check button send its command, the one that checks it and the one that
  // unchecks it.
  EXPECT_EQ(owner.commands, (std::vector<int>{36000, 36000, 36001}));
  bar.EnableButton(36001, FALSE);
  ButtonAt(bar.m_hWnd, 1)->click();
  EXPECT_EQ(owner.commands.size(), 3u);
  // The command of a click may delete the very button clicked.
  owner.emptyOnCommand = true;
  ButtonAt(bar.m_hWnd, 0)->click();
  // No event loop runs in this test, so deletions queued with deleteLater are carried out here by
  // hand. A button still in use after its own deletion would show up now.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(bar.GetButtonCount(), 0);
  EXPECT_EQ(owner.commands.size(), 4u);
}

TEST(Toolbar, TipsAndAccessibleNamesComeFromTheParentAndImagesFromTheLists) {
  Owner owner;
  owner.tips[36000] = u"Numbered list";
  owner.tips[36001] = u"Bild \u00FCber";
  CImageList normal, disabled;
  normal.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 4);
  disabled.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 4);
  CBitmap red, grey;
  // Frame and colour are the same, so the picture is plain and holds no pixel of the mask colour;
  // 32 pixels make two images.
  Paint(red, 32, 16, 0xFFFF0000, 0xFFFF0000);
  Paint(grey, 32, 16, 0xFF808080, 0xFF808080);
  normal.Add(&red, 0x7D7C7B);
  disabled.Add(&grey, 0x7D7C7B);
  CToolBarCtrl bar;
  bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &owner, 0xE800);
  bar.SetImageList(normal);
  EXPECT_EQ(bar.SetDisabledImageList(disabled), nullptr);
  // The third button has image 5 in a list of two and a command without a tip, so it must appear
  // with neither icon nor name.
  TBBUTTON buttons[] = {Button(0, 36000, TBSTYLE_CHECK), Button(1, 36001, TBSTYLE_BUTTON), Button(5, 36002, 0)};
  bar.AddButtons(3, buttons);
  EXPECT_EQ(ButtonAt(bar.m_hWnd, 0)->accessibleName().toStdString(), "Numbered list");
  EXPECT_EQ(ButtonAt(bar.m_hWnd, 1)->accessibleName(), QString::fromUtf16(u"Bild \u00FCber"));
  EXPECT_TRUE(ButtonAt(bar.m_hWnd, 2)->accessibleName().isEmpty());
  // A reader meets the buttons with their names, roles and states.
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(ButtonAt(bar.m_hWnd, 0));
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->text(QAccessible::Name).toStdString(), "Numbered list");
  EXPECT_TRUE(face->role() == QAccessible::CheckBox || face->role() == QAccessible::Button);
  EXPECT_TRUE(face->state().checkable);
  bar.CheckButton(36000);
  // The interface was fetched before the change, so this also shows that it reads the widget's
  // present state.
  EXPECT_TRUE(face->state().checked);
  bar.EnableButton(36001, FALSE);
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(ButtonAt(bar.m_hWnd, 1))->state().disabled);
  QIcon icon = ButtonAt(bar.m_hWnd, 0)->icon();
  EXPECT_EQ(icon.pixmap(16, 16, QIcon::Normal).toImage().pixel(8, 8), 0xFFFF0000u);
  EXPECT_EQ(icon.pixmap(16, 16, QIcon::Disabled).toImage().pixel(8, 8), 0xFF808080u);
  EXPECT_TRUE(ButtonAt(bar.m_hWnd, 2)->icon().isNull());  // no such image
  // Lists destroyed under the toolbar: setting them again shows nothing and breaks nothing.
  normal.DeleteImageList();
  bar.SetImageList(normal.GetSafeHandle());
  QImage shown = ButtonAt(bar.m_hWnd, 0)->icon().pixmap(16, 16, QIcon::Normal).toImage();
  // An empty icon gives a null image, which has no pixels to read, so that is tested first.
  EXPECT_TRUE(shown.isNull() || shown.pixel(8, 8) != 0xFFFF0000u);
}
