// The dialog window class: its widget and its default procedure.
#include <QKeyEvent>
#include <QPushButton>

#include "platform/controls/button.h"
#include "platform/controls/control_styles.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/internal/dialog_widget.h"
#include "platform/user/internal/window_record.h"

namespace {

// Sends the same message a click on the control would. The handle part is null when the dialog has
// no control with that id, so Escape works without a Cancel button.
void SendCommand(HWND dialog, int id) {
  DeliveryScope scope;
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
              reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The default id lives as a dynamic property on the dialog's widget; 0 stands for none set, or no
// widget.
UINT DefaultId(HWND dialog) {
  WindowRecord* record = FindWindowRecord(dialog);
  if (!record || !record->widget) return 0;
  QVariant id = record->widget->property("qn_defid");
  return id.isValid() ? id.toUInt() : 0;
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_CLOSE:
      SendCommand(dialog, IDCANCEL);
      return 0;
    case DM_SETDEFID: {
      WindowRecord* record = FindWindowRecord(dialog);
      if (!record || !record->widget) return FALSE;
      // The previous id is read before the property is overwritten, so the old button can lose its
      // default style and only one button carries it.
      UINT previous = DefaultId(dialog);
      if (HWND old = GetDlgItem(dialog, static_cast<int>(previous)))
        SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
      record->widget->setProperty("qn_defid", static_cast<UINT>(wp));
      if (HWND now = GetDlgItem(dialog, static_cast<int>(wp)))
        SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
      return TRUE;
    }
    case DM_GETDEFID: {
      UINT id = DefaultId(dialog);
      // The low word is the id and the high word the marker: id 1 gives 0x534B0001. A plain 0
      // means there is no default button.
      return id ? MAKELPARAM(static_cast<WORD>(id), DC_HASDEFID) : 0;
    }
    case WM_INITDIALOG:
      return TRUE;
    default:
      return DefWindowProc(dialog, message, wp, lp);
  }
}

}  // namespace

DialogWidget::DialogWidget(HWND window, QWidget* parent, Qt::WindowFlags flags)
    : WindowWidget<QDialog>(window, parent, flags, false) {}

void DialogWidget::reject() {
  // QDialog calls this for Escape. The base version is not called, so the widget stays up until
  // the IDCANCEL handler decides to end the dialog.
  if (IsWindow(Window())) SendCommand(Window(), IDCANCEL);
}

void DialogWidget::keyPressEvent(QKeyEvent* event) {
  bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  auto* focused = qobject_cast<QPushButton*>(focusWidget());
  // A focused auto-default button is the one Enter should press, so that case is left to Qt
  // instead of going to the dialog's default button.
  if (enter && event->modifiers() == Qt::NoModifier && !(focused && focused->autoDefault())) {
    // Enter presses the default push button; a disabled one is not pressed. Without a default
    // button Enter is IDOK.
    UINT id = DefaultId(Window());
    // An id whose control does not exist counts as no default button and falls back to IDOK.
    HWND button = id ? GetDlgItem(Window(), static_cast<int>(id)) : nullptr;
    if (!button)
      SendCommand(Window(), IDOK);
    else if (IsWindowEnabled(button))
      SendCommand(Window(), static_cast<int>(id));
    return;
  }
  QDialog::keyPressEvent(event);
}

void RegisterDialogClass() {
  // Makes repeated calls harmless. The flag has no lock; CreateFromTemplate calls this only after
  // its application thread check.
  static bool done = false;
  if (done) return;
  done = true;
  WindowClassInfo info;
  info.name = "#32770";
  info.proc = DefDlgProc;
  info.background = 0xF0F0F0;
  RegisterWindowClass(std::move(info));
  // The factory is registered under the same name as the class, which pairs DefDlgProc with a
  // DialogWidget.
  RegisterWindowWidgetFactory("#32770", [](WindowRecord& record, QWidget* parent) -> QWidget* {
    // A child dialog (a property page) sits inside its parent.
    Qt::WindowFlags flags = (record.style & WS_CHILD)
                                ? Qt::Widget
                                : TopLevelWindowFlags(record.style, record.exStyle, record.parent != nullptr);
    return new DialogWidget(record.handle, parent, flags);
  });
}
