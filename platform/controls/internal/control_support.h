#pragma once
// Private to the platform layer's sources: what the control classes share.
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "platform/user/internal/window_record.h"

inline QString ToQString(const std::string& text) { return QString::fromUtf8(text.c_str()); }
inline QString ToQString(const char* text) { return QString::fromUtf8(text ? text : ""); }
inline std::string FromQString(const QString& text) { return text.toUtf8().toStdString(); }

// The control's widget as its Qt class; null for a dead handle or another kind of widget.
template <class W>
W* ControlWidget(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  return record ? qobject_cast<W*>(record->widget.data()) : nullptr;
}

// Registers a control class: its procedure, how its widget is made and its wrapper's type.
void RegisterControlClass(const char* name, WNDPROC proc, WindowWidgetFactory factory,
                          std::function<std::unique_ptr<CWnd>()> makeWrapper, int cursor = 32512);
// What every control does with the common messages: the font reaches the widget, the text is kept
// (the procedure shows it), the rest goes to DefWindowProc.
LRESULT ControlDefault(HWND window, UINT message, WPARAM wp, LPARAM lp);
// A control that takes the keyboard focus: by Tab with WS_TABSTOP, always by a click.
void SetControlFocusPolicy(QWidget* widget, DWORD style);
// Keeps the record's text in step with what the user typed (WM_GETTEXT answers it).
void KeepWindowText(HWND window, const QString& text);
// Copies a text as UTF-8 into a caller's buffer of size bytes, zero-terminated, cut before a
// character that does not fit whole.
void CopyTextToBuffer(const QString& text, char* buffer, int size);
// Runs a notification from a Qt signal: inside a delivery, to the control's parent.
void NotifyFromSignal(HWND window, WORD code);

// Registration of each class, called by InitCommonControls.
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();
void RegisterProgressClass();
void RegisterComboBoxClass();
void RegisterListBoxClass();
void RegisterToolbarClass();
void RegisterRebarClass();
void RegisterComboBoxExClass();
void RegisterScintillaClass();
void RegisterListViewClass();
void RegisterTabControlClass();
