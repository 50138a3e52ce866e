/*
 * Drives dialogs synchronously: the hook's answer and the key event are both handled before these
 * functions return.
 */
#include "tests/support/modal_answer.h"

#include <QApplication>
#include <QKeyEvent>

#include "tests/support/window_input.h"

INT_PTR RunModalWith(CDialog& dialog, std::function<void(CDialog&)> inside, int answer) {
  // The lambda refers to this call's parameters, so the hook must be cleared before returning.
  SetModalHook([&](const ModalRequest& request) {
    if (request.dialog) inside(*request.dialog);
    return answer;
  });
  INT_PTR result = dialog.DoModal();
  SetModalHook(nullptr);
  return result;
}

void PressKeyOn(HWND target, int qtKey) {
  QWidget* widget = WidgetOf(target);
  if (!widget) return;
  QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}
