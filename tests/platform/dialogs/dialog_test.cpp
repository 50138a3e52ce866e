/*
 * The tests open one small form and act on it from a callback while it is up. RunModalWith shows
 * the dialog, calls the callback and then gives the stated answer, which counts only if the
 * callback has not ended the dialog already; kModalRunLoop asks for the real event loop instead.
 * The form's two members pass to its controls at the start and come back on OK, so the tests can
 * compare the members, the controls and the result of the run.
 */
#include <gtest/gtest.h>

#include <QTimer>
#include <functional>

#include "platform/controls/button.h"
#include "platform/controls/control_styles.h"
#include "platform/controls/edit.h"
#include "platform/dialogs/data_exchange.h"
#include "platform/dialogs/dialog.h"
#include "tests/support/gdi_canvas.h"
#include "tests/support/modal_answer.h"
#include "tests/support/window_input.h"

namespace {

// The template is static, so the reference stays valid for each dialog built on it. Positions and
// sizes are in dialog units, not pixels.
const DialogTemplate& FormTemplate() {
  static const DialogTemplate t{
      900, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 120, 60, "Form", "MS Sans Serif", 8,
      {
          {10, WC_EDIT, "", WS_VISIBLE | WS_TABSTOP, 4, 4, 60, 12},
          {11, WC_BUTTON, "Bold", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 4, 20, 60, 10},
          {IDOK, WC_BUTTON, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 40, 40, 14},
          {IDCANCEL, WC_BUTTON, "Cancel", WS_VISIBLE | WS_TABSTOP, 60, 40, 40, 14},
      }};
  return t;
}

class FormDialog : public CDialog {
 public:
  FormDialog() : CDialog(FormTemplate()) {}
  int count = 3;
  int bold = 1;
  std::vector<std::string> calls;
  // The tests compare the whole list with a single "init", so a second initialisation would fail
  // as well as a missing one.
  BOOL OnInitDialog() override {
    calls.push_back("init");
    return CDialog::OnInitDialog();
  }
  // The same two lines serve both directions; the exchange object decides whether members go to
  // controls or controls to members. The ids must match those in the template.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, 10, count);
    DDX_Check(dx, 11, bold);
  }
};

}  // namespace

TEST(Dialog, ControlsStandInDialogUnitsOfTheTemplateFont) {
  FixedFonts fonts;  // base units 8 x 16: one unit is 2 pixels each way
  SIZE units = DialogBaseUnits("MS Sans Serif", 8);
  EXPECT_EQ(units.cx, 8);
  EXPECT_EQ(units.cy, 16);
  FormDialog dialog;
  RunModalWith(dialog, [](CDialog& d) {
    RECT client;
    d.GetClientRect(&client);
    // The template's 120 x 60 units become 240 x 120 pixels.
    EXPECT_EQ(client.right, 240);
    EXPECT_EQ(client.bottom, 120);
    RECT ok;
    d.GetDlgItem(IDOK)->GetWindowRect(&ok);
    // GetWindowRect answers in screen coordinates, so the rectangle is brought into the dialog
    // before comparing. The OK button at unit (10, 40) then stands at pixel (20, 80), and its 40
    // units of width make 80 pixels.
    d.ScreenToClient(&ok);
    EXPECT_EQ(ok.left, 20);
    EXPECT_EQ(ok.top, 80);
    EXPECT_EQ(ok.right - ok.left, 80);
    EXPECT_NE(dynamic_cast<CEdit*>(d.GetDlgItem(10)), nullptr);
    EXPECT_EQ(d.GetWindowText(), "Form");
  }, IDCANCEL);
}

TEST(Dialog, OkExchangesTheDataAndAnInvalidNumberKeepsTheDialogOpen) {
  FormDialog dialog;
  EXPECT_EQ(RunModalWith(dialog, [](CDialog& d) {
              EXPECT_EQ(d.GetDlgItem(10)->GetWindowText(), "3");  // members into controls
              EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(11))->GetCheck(), BST_CHECKED);
              // The blanks are part of the test: the number must be read as 42 in spite of them.
              d.GetDlgItem(10)->SetWindowText(" 42 ");
              static_cast<CButton*>(d.GetDlgItem(11))->SetCheck(BST_UNCHECKED);
            }, IDOK),
            IDOK);
  EXPECT_EQ(dialog.count, 42);
  EXPECT_EQ(dialog.bold, 0);
  EXPECT_EQ(dialog.calls, std::vector<std::string>{"init"});
  EXPECT_EQ(dialog.m_hWnd, nullptr);

  FormDialog invalid;
  EXPECT_EQ(RunModalWith(invalid, [](CDialog& d) {
              d.GetDlgItem(10)->SetWindowText("4x");
              // SendMessage returns only after the command has been handled, so the refusal can be
              // checked on the next line. The text is no number, so OK leaves the dialog open and
              // puts the focus on the field at fault.
              d.SendMessage(WM_COMMAND, IDOK);
              EXPECT_FALSE(static_cast<CDialog&>(d).IsEnded());
              EXPECT_EQ(GetFocus(), d.GetDlgItem(10)->m_hWnd);
            }, IDCANCEL),
            IDCANCEL);
  // Neither the refused OK nor the cancel changed the member.
  EXPECT_EQ(invalid.count, 3);
}

TEST(Dialog, EnterEscapeAndTheCloseBoxAreTheDialogsCommands) {
  struct Case {
    std::function<void(CDialog&)> act;
    INT_PTR result;
  };
  const Case cases[] = {
      {[](CDialog& d) { PressKeyOn(d.GetDlgItem(10)->m_hWnd, Qt::Key_Escape); }, IDCANCEL},
      {[](CDialog& d) { PressKeyOn(d.GetDlgItem(10)->m_hWnd, Qt::Key_Return); }, IDOK},
      {[](CDialog& d) { d.SendMessage(WM_CLOSE); }, IDCANCEL},
      {[](CDialog& d) { WidgetOf(d.m_hWnd)->close(); }, IDCANCEL},
      {[](CDialog& d) { d.EndDialog(77); }, 77},
  };
  for (const Case& c : cases) {
    FormDialog dialog;
    // Each action has to end the dialog itself. The answer 12345 belongs to no control and no
    // case, so it cannot be mistaken for an expected result.
    EXPECT_EQ(RunModalWith(dialog, c.act, 12345), c.result);
  }
}

TEST(Dialog, TheHookSeesTheShownDialogWithTheFocusOnItsFirstTabStop) {
  FormDialog dialog;
  ModalRequest seen;
  RunModalWith(dialog, [&](CDialog& d) {
    EXPECT_TRUE(d.IsWindowVisible());
    EXPECT_EQ(GetFocus(), d.GetDlgItem(10)->m_hWnd);
    // The low word holds the default button's id and the high word the mark that there is one.
    EXPECT_EQ(LOWORD(d.GetDefID()), IDOK);
    EXPECT_EQ(HIWORD(d.GetDefID()), DC_HASDEFID);
  }, IDCANCEL);
  // The hook refers to a local variable and stays in place for later dialogs, so it must be taken
  // away again before the test ends.
  SetModalHook([&](const ModalRequest& r) {
    seen = r;
    return IDCANCEL;
  });
  FormDialog second;
  second.DoModal();
  SetModalHook(nullptr);
  EXPECT_EQ(seen.kind, "dialog");
  EXPECT_EQ(seen.templateId, 900u);
  EXPECT_EQ(seen.caption, "Form");
  EXPECT_EQ(seen.dialog, &second);
}

TEST(Dialog, AnAnswerThatDoesNotEndTheDialogEndsItWithMinusOne) {
  FormDialog dialog;
  EXPECT_EQ(RunModalWith(dialog, [](CDialog&) {}, 11), -1);  // the check box does not close it
}

TEST(Dialog, TheRealModalLoopRunsWhenTheHookAsksForIt) {
  FormDialog dialog;
  // The command is posted, not sent, so it waits in the queue until the modal loop picks it up.
  EXPECT_EQ(RunModalWith(dialog, [](CDialog& d) { d.PostMessage(WM_COMMAND, IDOK); }, kModalRunLoop), IDOK);
}

TEST(Dialog, AModelessDialogLivesUntilItsCallerDestroysIt) {
  FormDialog dialog;
  ASSERT_TRUE(dialog.Create());
  EXPECT_EQ(dialog.calls, std::vector<std::string>{"init"});
  EXPECT_FALSE(dialog.IsWindowVisible());  // the template is not WS_VISIBLE
  dialog.ShowWindow(SW_SHOW);
  // Cancel does not destroy a modeless dialog's window; the handle stays valid until
  // DestroyWindow.
  dialog.SendMessage(WM_COMMAND, IDCANCEL);
  EXPECT_TRUE(IsWindow(dialog.m_hWnd));
  dialog.DestroyWindow();
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST(Dialog, DefaultButtonMovesWithSetDefId) {
  FormDialog dialog;
  RunModalWith(dialog, [](CDialog& d) {
    static_cast<CDialog&>(d).SetDefID(IDCANCEL);
    // The style moves as a pair: the new default button gains it and the old one falls back to a
    // plain push button.
    EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(IDCANCEL))->GetButtonStyle(), BS_DEFPUSHBUTTON);
    EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(IDOK))->GetButtonStyle(), BS_PUSHBUTTON);
  }, IDCANCEL);
}

TEST(Dialog, EnterPressesTheDefaultButtonOnlyWhenItIsEnabled) {
  struct Case {
    const char* name;
    std::function<void(CDialog&)> prepare;
    INT_PTR result;  // 0: Enter leaves the dialog open
  };
  // The last case shows the fallback: with no default button Enter counts as IDOK. A disabled
  // default button blocks Enter without any such fallback.
  const Case cases[] = {
      {"enabled default", [](CDialog&) {}, IDOK},
      {"disabled default", [](CDialog& d) { d.GetDlgItem(IDOK)->EnableWindow(FALSE); }, 0},
      {"moved default", [](CDialog& d) { d.SetDefID(IDCANCEL); }, IDCANCEL},
      {"moved default, disabled",
       [](CDialog& d) {
         d.SetDefID(IDCANCEL);
         d.GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
       },
       0},
      {"no default button", [](CDialog& d) { d.SetDefID(0); }, IDOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormDialog dialog;
    INT_PTR result = RunModalWith(dialog, [&](CDialog& d) {
      c.prepare(d);
      PressKeyOn(d.GetDlgItem(10)->m_hWnd, Qt::Key_Return);
      // If Enter did nothing, the dialog is ended here with 0, which the cases use as the mark for
      // "stayed open". An end that Enter did bring about is left alone, so its result survives.
      if (!d.IsEnded()) d.EndDialog(0);
    }, IDCANCEL);
    EXPECT_EQ(result, c.result);
  }
}

TEST(Dialog, AModalRunEndsWithMinusOneWhenItsOwnerIsDestroyed) {
  // The owner is on the heap because the timer deletes it in the middle of the run; nothing may
  // use the pointer after that.
  auto* owner = new LoggingWnd;
  ASSERT_TRUE(owner->CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE,
                              CRect(0, 0, 300, 200), nullptr, 0));
  FormDialog dialog;
  dialog.SetParentWindow(owner);
  // The host closes its window, and frees its object, while the dialog waits.
  QTimer close;
  close.setSingleShot(true);
  QObject::connect(&close, &QTimer::timeout, [&] { delete owner; });
  // Should the run not end, this ends it, so that the test fails instead of hanging.
  bool rescued = false;
  QTimer rescue;
  rescue.setSingleShot(true);
  QObject::connect(&rescue, &QTimer::timeout, [&] {
    rescued = true;
    dialog.EndDialog(-2);
  });
  INT_PTR result = RunModalWith(dialog, [&](CDialog&) {
    // Both timers start once the dialog is up, so the owner is not destroyed before the run
    // begins. The rescue comes much later, and its -2 cannot be confused with the expected -1.
    close.start(50);
    rescue.start(5000);
  }, kModalRunLoop);
  EXPECT_EQ(result, -1);
  EXPECT_FALSE(rescued);
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}
