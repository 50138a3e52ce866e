/*
 * Answers a message box request through the modal hook if one is set, and otherwise through a
 * QMessageBox. The flags are split into an icon and a button set on the way in, and the Qt button
 * is turned back into a command id on the way out.
 */
#include "platform/dialogs/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QThread>

#include "platform/user/internal/window_record.h"

namespace {

QMessageBox::Icon IconOf(UINT flags) {
  // The icon sits in the second hex digit and the buttons in the first: 0x34 is a warning icon
  // with Yes and No.
  switch (flags & 0xF0) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

QMessageBox::StandardButtons ButtonsOf(UINT flags) {
  switch (flags & 0xF) {
    case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNOCANCEL: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
    // MB_OK and unlisted values get a single OK button.
    default: return QMessageBox::Ok;
  }
}

int IdOf(int button, UINT flags) {
  switch (button) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    default: return (flags & 0xF) == MB_OK ? IDOK : IDCANCEL;  // closed by Escape
  }
}

}  // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT flags) {
  ModalRequest request;
  request.kind = "message box";
  request.text = text ? text : "";
  request.caption = caption ? caption : "";
  request.flags = flags;
  request.owner = owner;
  int answer = 0;
  // The hook comes before the application check, so it can answer even where no widget could be
  // shown.
  if (AskModalHook(request, &answer)) return answer;
  // A widget needs the application object and its thread; anywhere else the box cannot be shown,
  // and 0 is the failure answer rather than an abort.
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app || QThread::currentThread() != app->thread()) return 0;
  // An owned box stands over its owner's window.
  WindowRecord* ownerRecord = FindWindowRecord(owner);
  // The owner may be a control inside a window; window() climbs to its top-level widget.
  QWidget* parent = ownerRecord && ownerRecord->widget ? ownerRecord->widget->window() : nullptr;
  QMessageBox box(IconOf(flags), QString::fromUtf8(request.caption.c_str()),
                  QString::fromUtf8(request.text.c_str()), ButtonsOf(flags), parent);
  return IdOf(box.exec(), flags);
}
