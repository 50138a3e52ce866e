#include "platform/controls/common_controls.h"

#include "platform/controls/internal/control_support.h"
#include "platform/gdi/internal/qt_font.h"

void InitCommonControls() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterButtonClass();
  RegisterStaticClass();
  RegisterEditClass();
  RegisterProgressClass();
  RegisterComboBoxClass();
  RegisterListBoxClass();
  RegisterToolbarClass();
  RegisterRebarClass();
  RegisterComboBoxExClass();
  RegisterScintillaClass();
}

void RegisterControlClass(const char* name, WNDPROC proc, WindowWidgetFactory factory,
                          std::function<std::unique_ptr<CWnd>()> makeWrapper, int cursor) {
  WindowClassInfo info;
  info.name = name;
  info.proc = proc;
  info.makeWrapper = std::move(makeWrapper);
  info.cursor = cursor;
  info.background = 0xF0F0F0;
  RegisterWindowClass(std::move(info));
  RegisterWindowWidgetFactory(name, std::move(factory));
}

LRESULT ControlDefault(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  LRESULT result = DefWindowProc(window, message, wp, lp);
  if (message == WM_SETFONT) {
    WindowRecord* record = FindWindowRecord(window);
    if (record && record->widget && record->hasFont) record->widget->setFont(MakeQFont(record->font));
  }
  return result;
}

void SetControlFocusPolicy(QWidget* widget, DWORD style) {
  widget->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
}

void KeepWindowText(HWND window, const QString& text) {
  if (WindowRecord* record = FindWindowRecord(window)) record->text = FromQString(text);
}

void NotifyFromSignal(HWND window, WORD code) {
  DeliveryScope scope;
  NotifyParent(window, code);
}
