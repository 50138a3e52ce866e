#pragma once
// Private to the platform layer's sources: the widget of a dialog.
#include <QDialog>

#include "platform/user/internal/window_widget.h"

// Enter, Escape and the close box become the dialog's commands; the widget never hides itself.
class DialogWidget : public WindowWidget<QDialog> {
 public:
  DialogWidget(HWND window, QWidget* parent, Qt::WindowFlags flags);
  void reject() override;
  void accept() override {}
  void done(int) override {}

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// Registers the dialog class (WC_DIALOG) and its procedure; idempotent.
void RegisterDialogClass();
