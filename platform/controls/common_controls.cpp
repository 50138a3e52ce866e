/*
 * Registers the control window classes and holds the helpers their procedures share. A control
 * supplies a procedure, a widget factory and a wrapper maker through RegisterControlClass; later
 * its procedure passes unhandled messages to ControlDefault, and its Qt signal handlers copy the
 * text into the window record before notifying the parent.
 */
#include "platform/controls/common_controls.h"

#include <cstring>

#include "platform/controls/internal/control_support.h"
#include "platform/gdi/internal/qt_font.h"
#include "platform/text_encoding.h"

void InitCommonControls() {
  static bool done = false;
  if (done) return;
  // Set before the registrations, so a nested call returns at once.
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
  RegisterListViewClass();
  RegisterTabControlClass();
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
    // Looked up only after DefWindowProc has run, because the font is taken from the record and
    // not from the message.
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

void CopyTextToBuffer(const QString& text, char* buffer, int size) {
  // With no room even for the closing zero, nothing is written; a size of 1 gives an empty string.
  if (!buffer || size <= 0) return;
  std::string utf8 = FromQString(text);
  std::string_view kept = CutUtf8(utf8, static_cast<size_t>(size - 1));
  std::memcpy(buffer, kept.data(), kept.size());
  buffer[kept.size()] = 0;
}

// For changes that start in a Qt signal; the scope stays alive until the parent has handled the
// notification.
void NotifyFromSignal(HWND window, WORD code) {
  DeliveryScope scope;
  NotifyParent(window, code);
}
