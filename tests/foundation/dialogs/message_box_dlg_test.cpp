/*
 * Checks the message box at two levels: the layout helpers for text, button places, result codes
 * and text height are called directly, then the dialog runs modally while a callback inspects and
 * drives its controls. Geometry is read inside the callback, while the windows exist; the chosen
 * button is read from the dialog's result field after the modal run. Tests that expect exact pixel
 * sizes create FixedFonts first, because the layout depends on font measures.
 */
#include "foundation/dialogs/message_box_dlg.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "foundation/dialogs/message_box_layout.h"
#include "platform/controls/control_styles.h"
#include "platform/user/system_metrics.h"
#include "tests/support/gdi_canvas.h"
#include "tests/support/modal_answer.h"
#include "tests/support/window_input.h"

namespace {

// Gives the rectangle in the dialog's client coordinates, so it can be compared with other items
// and with GetClientRect.
RECT ItemRect(CDialog& d, int id) {
  RECT r;
  d.GetDlgItem(id)->GetWindowRect(&r);
  d.ScreenToClient(&r);
  return r;
}

std::string ShownText(CDialog& d) {
  QWidget* widget = WidgetOf(d.GetDlgItem(IDC_MESSAGE_TEXT)->m_hWnd);
  auto* area = qobject_cast<QScrollArea*>(widget);
  auto* label = area ? qobject_cast<QLabel*>(area->widget()) : qobject_cast<QLabel*>(widget);
  return label ? label->text().toStdString() : "<none>";
}

}  // namespace

TEST(MessageBoxLayout, LineBreakTagsBecomeLineFeeds) {
  EXPECT_EQ(MessageDisplayText("Incorrect XML<br />Reason: <b>x</b><BR>line<br/>end"),
            "Incorrect XML\nReason: <b>x</b>\nline\nend");
  // Two spaces before the slash, or a missing closing bracket, leave the tag as ordinary text.
  EXPECT_EQ(MessageDisplayText("a <br  /> b<br"), "a <br  /> b<br");
  EXPECT_EQ(MessageDisplayText(nullptr), "");
}

TEST(MessageBoxLayout, ButtonsResultsAndTextGrowth) {
  PairedButtons pair = PairButtons(400, 114);
  // Two buttons of 114 pixels and a gap of 10 take 238 of 400 pixels. Half of the remaining 162
  // puts the pair at 81, and OK at 81 + 124 = 205.
  EXPECT_EQ(pair.button1X, (400 - 228 - 10) / 2);
  EXPECT_EQ(pair.okX, pair.button1X + 124);
  EXPECT_EQ(PairButtons(401, 114).button1X, 81);  // whole-pixel halves
  // Codes 1, 2 and 3 follow the buttons from left to right, with OK in the middle; 0 stands for
  // cancelling. The default button is chosen with the same numbers, and an unknown one gives id 0.
  EXPECT_EQ(MessageBoxResultOf(IDC_MESSAGE_BUTTON1), 1);
  EXPECT_EQ(MessageBoxResultOf(IDOK), 2);
  EXPECT_EQ(MessageBoxResultOf(IDC_MESSAGE_BUTTON2), 3);
  EXPECT_EQ(MessageBoxResultOf(IDCANCEL), 0);
  EXPECT_EQ(MessageBoxDefaultButtonId(3), static_cast<int>(IDC_MESSAGE_BUTTON2));
  EXPECT_EQ(MessageBoxDefaultButtonId(7), 0);
  // The natural height is held between a minimum and a maximum: 30 is raised to 84, 200 stays, 900
  // is cut to 400.
  EXPECT_EQ(MessageTextHeight(30, 84, 400), 84);
  EXPECT_EQ(MessageTextHeight(200, 84, 400), 200);
  EXPECT_EQ(MessageTextHeight(900, 84, 400), 400);
}

TEST(MessageBoxDlg, ShowMessageBoxWithNullTextsLeavesThemEmpty) {
  std::string caption = "?", ok = "?", shown = "?";
  SetModalHook([&](const ModalRequest& request) {
    caption = request.caption;
    ok = request.dialog->GetDlgItem(IDOK)->GetWindowText().str();
    shown = ShownText(*request.dialog);
    return IDOK;
  });
  ShowMessageBox(nullptr, "Saved<br />again", nullptr, nullptr);
  // The hook refers to this test's locals, so it is taken out before they go out of scope.
  SetModalHook(nullptr);
  EXPECT_EQ(caption, "");
  EXPECT_EQ(ok, "");
  EXPECT_EQ(shown, "Saved\nagain");
}

TEST(MessageBoxDlg, TwoExtraButtonsWithTheThirdAsDefault) {
  // Each case gets a fresh dialog, so no result or window state carries over from the case before.
  auto box = [] {
    auto b = std::make_unique<CMessageBoxDlg>();
    b->title = "Save";
    b->okCaption = "No";
    b->button1Caption = "Yes";
    b->button2Caption = "Cancel";
    b->defaultButton = 3;
    return b;
  };
  struct Case {
    std::function<void(CDialog&)> act;
    int result;
  };
  const Case cases[] = {
      {[](CDialog& d) {
         EXPECT_EQ(GetFocus(), d.GetDlgItem(IDC_MESSAGE_BUTTON2)->m_hWnd);
         PressKeyOn(GetFocus(), Qt::Key_Return);
       }, 3},
      {[](CDialog& d) { PressKeyOn(GetFocus(), Qt::Key_Escape); }, 0},
      {[](CDialog& d) { d.SendMessage(WM_CLOSE); }, 0},
      {[](CDialog& d) { d.GetDlgItem(IDC_MESSAGE_BUTTON1)->SendMessage(BM_CLICK); }, 1},
      {[](CDialog& d) { d.GetDlgItem(IDOK)->SendMessage(BM_CLICK); }, 2},
  };
  for (const Case& c : cases) {
    auto b = box();
    // The answer 12345 is neither IDOK nor IDCANCEL, so a case whose action fails to close the box
    // cannot pass by accident.
    INT_PTR end = RunModalWith(*b, [&](CDialog& d) {
      // With both extra buttons the template's places stand: 202 left, OK middle, 203 right.
      EXPECT_LT(ItemRect(d, IDC_MESSAGE_BUTTON1).left, ItemRect(d, IDOK).left);
      EXPECT_LT(ItemRect(d, IDOK).left, ItemRect(d, IDC_MESSAGE_BUTTON2).left);
      c.act(d);
    }, 12345);
    EXPECT_EQ(b->result, c.result);
    // The modal return value only tells a button press from a cancel: all three buttons end with
    // IDOK, and the result field says which one it was.
    EXPECT_EQ(end, c.result ? IDOK : IDCANCEL);
  }
}

TEST(MessageBoxDlg, OneExtraButtonStandsCentredBesideOk) {
  FixedFonts fonts;  // dialog units of 2 pixels each way
  CMessageBoxDlg box;
  box.button1Caption = "Retry";
  RunModalWith(box, [](CDialog& d) {
    RECT client, b1 = ItemRect(d, IDC_MESSAGE_BUTTON1), ok = ItemRect(d, IDOK);
    d.GetClientRect(&client);
    int w = b1.right - b1.left;
    EXPECT_EQ(w, 114);
    // The same arithmetic as PairButtons, here measured on the real windows.
    EXPECT_EQ(b1.left, (client.right - 2 * w - 10) / 2);
    EXPECT_EQ(ok.left, b1.left + w + 10);
    EXPECT_EQ(ok.top, b1.top);
    // A button without a caption still exists as a window and is merely hidden, so GetDlgItem
    // finds it.
    EXPECT_FALSE(d.GetDlgItem(IDC_MESSAGE_BUTTON2)->IsWindowVisible());
  }, IDOK);
  EXPECT_EQ(box.result, 2);
}

TEST(MessageBoxDlg, OkCanBeDisabledAndAnUnknownDefaultChangesNothing) {
  CMessageBoxDlg box;
  box.okEnabled = FALSE;
  box.defaultButton = 7;
  RunModalWith(box, [](CDialog& d) {
    EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled());
    // Default 7 maps to no button id, so the template's choice stands. The id is in the low word
    // of GetDefID; the high word carries a flag.
    EXPECT_EQ(LOWORD(static_cast<CDialog&>(d).GetDefID()), IDOK);  // the template's default
  }, IDCANCEL);
  EXPECT_EQ(box.result, 0);
}

TEST(MessageBoxDlg, ALongTextGrowsTheBoxUpToALimitAndThenScrolls) {
  FixedFonts fonts;
  std::string lines;
  // Every piece ends in a break, so six pieces make seven lines, the last one empty.
  for (int i = 0; i < 6; ++i) lines += "line<br />";
  CMessageBoxDlg grows;
  grows.text = lines.c_str();
  RECT text{}, ok{}, client{};
  RunModalWith(grows, [&](CDialog& d) {
    text = ItemRect(d, IDC_MESSAGE_TEXT);
    ok = ItemRect(d, IDOK);
    d.GetClientRect(&client);
  }, IDOK);
  EXPECT_EQ(text.bottom - text.top, 7 * 16);  // six lines and the empty last one, 16 pixels each
  EXPECT_EQ(ok.top, text.bottom + 10);        // the buttons keep their distance below the text
  EXPECT_EQ(client.bottom, ok.bottom + 12);

  std::string many;
  // 200 breaks make 201 lines, 3216 pixels at 16 each, far above the limit of half the screen
  // height.
  for (int i = 0; i < 200; ++i) many += "line<br />";
  CMessageBoxDlg scrolls;
  scrolls.text = many.c_str();
  RunModalWith(scrolls, [&](CDialog& d) {
    text = ItemRect(d, IDC_MESSAGE_TEXT);
    EXPECT_EQ(text.bottom - text.top, GetSystemMetrics(SM_CYSCREEN) / 2);
    auto* area = qobject_cast<QScrollArea*>(WidgetOf(d.GetDlgItem(IDC_MESSAGE_TEXT)->m_hWnd));
    ASSERT_NE(area, nullptr);
    EXPECT_GT(area->widget()->sizeHint().height(), text.bottom - text.top);  // the rest scrolls
    // Each of the 200 pieces shows as "line" and one line feed, five characters, so the full text
    // has 1000.
    EXPECT_EQ(ShownText(d).size(), std::string(200 * 5, 'x').size());      // nothing cut
  }, IDOK);

  // A word wider than the box scrolls sideways instead of being cut.
  CMessageBoxDlg wide;
  std::string word = "file:///" + std::string(300, 'w');
  wide.text = word.c_str();
  RunModalWith(wide, [&](CDialog& d) {
    auto* area = qobject_cast<QScrollArea*>(WidgetOf(d.GetDlgItem(IDC_MESSAGE_TEXT)->m_hWnd));
    ASSERT_NE(area, nullptr);
    // Waiting events are handled first, so that the scroll area has laid itself out before its
    // scroll range is read.
    PumpWaitingMessages();
    EXPECT_GT(area->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(ShownText(d), word);
  }, IDOK);
}
