#include "platform/dialogs/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QThread>

#include <mutex>

namespace {

std::mutex hookMutex;
ModalHook modalHook;

QMessageBox::Icon IconOf(UINT flags) {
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

void SetModalHook(ModalHook hook) {
  std::lock_guard<std::mutex> lock(hookMutex);
  modalHook = std::move(hook);
}

bool AskModalHook(const ModalRequest& request, int* result) {
  ModalHook hook;
  {
    std::lock_guard<std::mutex> lock(hookMutex);
    hook = modalHook;
  }
  if (!hook) return false;
  int answer = hook(request);
  if (result) *result = answer;
  return true;
}

int MessageBox(HWND owner, const char* text, const char* caption, UINT flags) {
  ModalRequest request{"message box", text ? text : "", caption ? caption : "", flags, owner};
  int answer = 0;
  if (AskModalHook(request, &answer)) return answer;
  // A widget needs the application object and its thread; anywhere else the box cannot be shown,
  // and 0 is the failure answer rather than an abort.
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app || QThread::currentThread() != app->thread()) return 0;
  // The window layer owns the mapping from handles to widgets; an owned box is centred by Qt on
  // the active window, so the handle is not needed here.
  QMessageBox box(IconOf(flags), QString::fromUtf8(request.caption.c_str()),
                  QString::fromUtf8(request.text.c_str()), ButtonsOf(flags));
  return IdOf(box.exec(), flags);
}
