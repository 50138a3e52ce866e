/*
 * Tests the basic controls by creating them under a parent window that logs its messages. Each
 * test acts through the wrapper class or through the Qt widget underneath, then checks the
 * control's state and the WM_COMMAND messages the parent received. The rule that runs through them
 * is that changes made by the program stay silent while user input is reported. Tests clear the
 * log after setup where creation or filling could have added to it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/common_controls.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/controls/progress_ctrl.h"
#include "platform/controls/static_control.h"
#include "platform/gdi/bitmap.h"
#include "tests/support/window_input.h"

namespace {

// A parent that records the notifications of its controls.
struct Parent : LoggingWnd {
  Parent() { CreateEx(0, nullptr, "parent", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0); }
  // Reduces the logged WM_COMMAND messages to pairs of control id, from the low word, and
  // notification code, from the high word. The order of arrival is kept, so whole sequences can be
  // compared.
  std::vector<std::pair<int, int>> Commands() const {
    std::vector<std::pair<int, int>> out;
    for (const auto& m : Of(WM_COMMAND)) out.push_back({LOWORD(m.wp), HIWORD(m.wp)});
    return out;
  }
};

using Commands = std::vector<std::pair<int, int>>;

}  // namespace

TEST(Controls, ClassesAreMadeByNameAndWrappedByTheirType) {
  // The window classes must be registered before a control can be made by its class name.
  InitCommonControls();
  Parent parent;
  HWND button = CreateWindowEx(0, WC_BUTTON, "OK", WS_CHILD | BS_PUSHBUTTON, 0, 0, 50, 20,
                               parent.m_hWnd, IDOK);
  HWND bar = CreateWindowEx(0, "MSCTLS_PROGRESS32", "", WS_CHILD, 0, 0, 50, 20, parent.m_hWnd, 240);
  // Both controls were made by the raw call, without a C++ object, so the wrapper found here has
  // to take its type from the window class.
  EXPECT_NE(dynamic_cast<CButton*>(parent.GetDlgItem(IDOK)), nullptr);
  EXPECT_NE(dynamic_cast<CProgressCtrl*>(CWnd::FromHandle(bar)), nullptr);
  EXPECT_EQ(CWnd::FromHandle(button)->GetWindowText(), "OK");
}

TEST(Controls, ButtonsTellTheirParentAndOnlyAutomaticOnesCheckThemselves) {
  Parent parent;
  CButton push, automatic, plain;
  push.Create("Go", WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 50, 20), &parent, 202);
  automatic.Create("A", WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 30, 50, 50), &parent, 203);
  plain.Create("P", WS_VISIBLE | BS_CHECKBOX, CRect(0, 60, 50, 80), &parent, 204);
  parent.Clear();
  push.Click();
  automatic.Click();
  plain.Click();
  EXPECT_EQ(parent.Commands(), (Commands{{202, BN_CLICKED}, {203, BN_CLICKED}, {204, BN_CLICKED}}));
  // All three buttons reported a click, but the plain check box leaves its state to the parent and
  // stays unchecked.
  EXPECT_EQ(automatic.GetCheck(), BST_CHECKED);
  EXPECT_EQ(plain.GetCheck(), BST_UNCHECKED);
  plain.SetCheck(BST_CHECKED);
  EXPECT_EQ(plain.GetCheck(), BST_CHECKED);
  EXPECT_EQ(parent.Commands().size(), 3u);  // setting a state tells no one
  // A disabled button ignores Click, so the count stays at the three from before.
  push.EnableWindow(FALSE);
  push.Click();
  EXPECT_EQ(parent.Commands().size(), 3u);
}

TEST(Controls, StaticsShowTextAsItStandsAndTakeThePicturesSize) {
  Parent parent;
  CStatic text, picture;
  // Neither the "&" may turn into a shortcut mark nor "<b>" into markup.
  text.Create("Q&A <b>", WS_VISIBLE | SS_CENTER, CRect(0, 0, 100, 20), &parent, 207);
  auto* label = qobject_cast<QLabel*>(WidgetOf(text.m_hWnd));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text().toStdString(), "Q&A <b>");
  text.SetWindowText("line one\nline two");
  EXPECT_EQ(label->text().toStdString(), "line one\nline two");
  picture.Create("", WS_VISIBLE | SS_BITMAP, CRect(5, 6, 100, 100), &parent, 296);
  CBitmap block;
  block.CreateDIBSection(16, 17);
  EXPECT_EQ(picture.SetBitmap(&block), nullptr);
  EXPECT_EQ(picture.GetBitmap(), &block);
  RECT r;
  // The control was made 95 by 94 and now has the bitmap's size, 16 by 17. Its top left corner
  // must stay where it was, which is checked after changing from screen to parent coordinates.
  picture.GetWindowRect(&r);
  EXPECT_EQ(r.right - r.left, 16);
  EXPECT_EQ(r.bottom - r.top, 17);
  POINT at{r.left, r.top};
  parent.ScreenToClient(&at);
  EXPECT_EQ(at.x, 5);
  EXPECT_EQ(at.y, 6);
}

TEST(Controls, EditFieldsReportTypingButNotSettingAndCountSelectionsInBytes) {
  Parent parent;
  CEdit edit;
  edit.Create(WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 100, 20), &parent, 300);
  edit.SetWindowText("h\xC3\xA9llo");
  EXPECT_TRUE(parent.Commands().empty());
  auto* line = qobject_cast<QLineEdit*>(WidgetOf(edit.m_hWnd));
  ASSERT_NE(line, nullptr);
  // Typing goes in at the cursor, so it is moved to the end first; Qt counts characters here, not
  // bytes.
  line->setCursorPosition(static_cast<int>(line->text().size()));
  QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  QApplication::sendEvent(line, &key);
  EXPECT_EQ(edit.GetWindowText(), "h\xC3\xA9llox");
  EXPECT_EQ(parent.Commands(), (Commands{{300, EN_CHANGE}}));
  edit.SetSel(0, 3);  // "h" and the two bytes of the e-acute
  int start = -1, end = -1;
  edit.GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 3);
  // "h" is byte 0 and the e-acute bytes 1 and 2, so offset 2 would split it and becomes 1. The
  // selection left is just "h", which ReplaceSel then swaps for "H".
  edit.SetSel(0, 2);  // inside the character: moved back to its start
  edit.GetSel(start, end);
  EXPECT_EQ(end, 1);
  edit.ReplaceSel("H");
  EXPECT_EQ(edit.GetWindowText(), "H\xC3\xA9llox");
}

TEST(Controls, ProgressBarsKeepThePositionInsideTheRange) {
  Parent parent;
  CProgressCtrl bar;
  bar.Create(WS_VISIBLE | PBS_SMOOTH, CRect(0, 0, 100, 10), &parent, 240);
  int low = -1, high = -1;
  bar.GetRange(low, high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 100);
  // SetPos returns the position before the call, which is why the next line sees 40 although 500
  // is stored as 100.
  EXPECT_EQ(bar.SetPos(40), 0);
  EXPECT_EQ(bar.SetPos(500), 40);
  EXPECT_EQ(bar.GetPos(), 100);
  // Narrowing the range pulls the position in with it, from 100 to 10, and the range 5 to 5 leaves
  // a single possible value.
  bar.SetRange(0, 10);
  EXPECT_EQ(bar.GetPos(), 10);
  bar.SetRange32(5, 5);
  EXPECT_EQ(bar.GetPos(), 5);
  bar.SetRange(0, 100);
  bar.SetPos(95);
  bar.SetStep(10);
  // 95 + 10 = 105 lies 5 past the end of the range, and the bar goes on at 5.
  bar.StepIt();
  EXPECT_EQ(bar.GetPos(), 5);  // past the end it wraps
}

TEST(Controls, CombosAndListsShareTheirListMessages) {
  Parent parent;
  CComboBox combo;
  combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 100, 200), &parent, 400);
  CListBox list;
  list.Create(WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 100, 200), &parent, 401);
  for (const char* name : {"pear", "Apple", "fig"}) {
    // Only the combo box has a sort style: it ends up as Apple, fig, pear, while the list keeps
    // pear, Apple, fig.
    combo.AddString(name);
    list.AddString(name);
  }
  CString text;
  combo.GetLBText(0, text);
  EXPECT_EQ(text, "Apple");  // sorted without case
  list.GetText(0, text);
  EXPECT_EQ(text, "pear");  // in order
  EXPECT_EQ(combo.FindStringExact(-1, "FIG"), 1);
  // The search starts after index 1, so it tries "fig" and then goes round to "pear" at 0.
  EXPECT_EQ(list.FindString(1, "p"), 0);  // wraps around
  EXPECT_EQ(combo.FindString(-1, "kiwi"), CB_ERR);
  EXPECT_EQ(combo.SetCurSel(7), CB_ERR);
  EXPECT_EQ(combo.GetCurSel(), CB_ERR);
  combo.SetItemData(2, 77);
  EXPECT_EQ(combo.GetItemData(2), 77u);
  EXPECT_EQ(combo.GetLBTextLen(9), CB_ERR);
  // The return value is the number of strings left; the list is now Apple, fig.
  EXPECT_EQ(list.DeleteString(0), 2);
  parent.Clear();
  combo.SetCurSel(1);
  list.SetCurSel(1);
  EXPECT_TRUE(parent.Commands().empty());  // setting tells no one
  EXPECT_EQ(combo.GetWindowText(), "fig");
  auto* box = qobject_cast<QComboBox*>(WidgetOf(combo.m_hWnd));
  box->activated(2);  // what a user's choice does
  auto* widget = qobject_cast<QListWidget*>(WidgetOf(list.m_hWnd));
  // Row 1 was current, so going to row 0 is a real change and gets reported.
  widget->setCurrentRow(0);
  EXPECT_EQ(parent.Commands(), (Commands{{400, CBN_SELCHANGE}, {401, LBN_SELCHANGE}}));
  combo.ResetContent();
  EXPECT_EQ(combo.GetCount(), 0);
}
