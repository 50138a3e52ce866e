// Keyboard focus, activation and mouse capture.
#include <QApplication>

#include "platform/user/internal/window_record.h"

namespace {

// Maps focus, activation and mouse capture from Qt widgets to window handles. Focus and activation
// are read from QApplication, while the capture holder is kept here. Capture changes notify the
// former holder with WM_CAPTURECHANGED.
HWND captureWindow = nullptr;

HWND WindowOfWidget(QWidget* widget) {
  WindowRecord* record = widget ? FindWindowRecord(widget) : nullptr;
  return record ? record->handle : nullptr;
}

}  // namespace

HWND GetFocus() {
  if (!OnApplicationThread()) return nullptr;
  return WindowOfWidget(QApplication::focusWidget());
}

HWND GetActiveWindow() {
  if (!OnApplicationThread()) return nullptr;
  return WindowOfWidget(QApplication::activeWindow());
}

HWND SetFocus(HWND window) {
  // Has to be read before the focus moves, since it is the return value.
  HWND previous = GetFocus();
  if (!OnApplicationThread()) return nullptr;
  if (!window) {
    if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
    return previous;
  }
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !record->widget) return nullptr;
  // Windows activates the top-level window of the window that takes the focus; a hidden one
  // gives it to the window when it shows.
  SetActiveWindow(window);
  record->widget->setFocus(Qt::OtherFocusReason);
  return previous;
}

// The stored handle may outlive its window; such a handle counts as no capture.
HWND GetCapture() { return IsWindow(captureWindow) ? captureWindow : nullptr; }

HWND SetCapture(HWND window) {
  HWND previous = GetCapture();
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !record->widget || previous == window) return previous;
  if (previous) {
    if (WindowRecord* old = FindWindowRecord(previous); old && old->widget) old->widget->releaseMouse();
    SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  }
  captureWindow = window;
  // The WM_CAPTURECHANGED handler may have destroyed the window, so it is looked up again. A
  // hidden window becomes the holder without a mouse grab.
  if ((record = FindWindowRecord(window)) && record->widget && record->widget->isVisible())
    record->widget->grabMouse();
  return previous;
}

BOOL ReleaseCapture() {
  HWND holder = GetCapture();
  // Cleared before the message, so a handler that calls GetCapture sees no holder.
  captureWindow = nullptr;
  if (!holder) return TRUE;
  if (WindowRecord* record = FindWindowRecord(holder); record && record->widget)
    record->widget->releaseMouse();
  SendMessage(holder, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}
