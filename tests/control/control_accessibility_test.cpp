// What a screen reader reaches through Qt's accessibility: the control, its toolbar's buttons
// and the editing area with its text and caret.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAbstractButton>
#include <string>

#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"
#include "layout/tree/element.h"
#include "tests/support/live_control.h"

namespace {

QAccessibleInterface* Named(QWidget& top, const char* name) {
  for (QWidget* w : top.findChildren<QWidget*>()) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    if (a && a->text(QAccessible::Name) == name) return a;
  }
  return nullptr;
}

}  // namespace

using ControlAccessibilityTest = LiveControlTest;

TEST_F(ControlAccessibilityTest, TheControlItsButtonsAndTheEditingAreaWithItsText) {
  Create({{"Value", "<p>one</p><p>two</p>"}, {"Toolbar", "image,source"}});
  host.show();
  QAccessibleInterface* control = Named(host, "X Editor");
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->role(), QAccessible::Button);
  EXPECT_EQ(control->text(QAccessible::Description), "a control for editing xhtml");
  QAccessibleInterface* image = Named(host, "Image");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->role(), QAccessible::Button);
  ASSERT_NE(Named(host, "View source"), nullptr);

  QAccessibleInterface* view = Named(host, "X view");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->text(QAccessible::Description), "a view for editing xhtml");
  QAccessibleTextInterface* text = view->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(0, text->characterCount()).toStdString(), "one two");
  // The caret at the end of "two".
  DOCUMENT& document = this->control->GetEditor()->document;
  Element* second = document.GetElementByPath("/body[1]/p[2]");
  ASSERT_TRUE(second && second->firstChild);
  document.cursorElement = second->firstChild;
  second->firstChild->caretOffset = 3;
  EXPECT_EQ(text->cursorPosition(), 7);
  // Both are inside the control: descendants of its window.
  EXPECT_TRUE(IsChild(this->control->m_hWnd, this->control->GetEditor()->m_hWnd));
}
