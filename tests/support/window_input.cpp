/*
 * Turns key and mouse input into Qt events and sends them straight to the widget found through the
 * window's record. Sending is synchronous, so the handlers have run when a call returns. A window
 * without a widget gets nothing, with no error. LoggingWnd is the other side: it keeps the
 * messages that reach a window for a test to compare.
 */
#include "tests/support/window_input.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/user/internal/window_record.h"

QWidget* WidgetOf(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  return record ? record->widget.data() : nullptr;
}

void SendKeyEvent(HWND window, bool press, int qtKey, Qt::KeyboardModifiers modifiers,
                  const std::string& text) {
  QWidget* widget = WidgetOf(window);
  if (!widget) return;
  QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, modifiers,
                  QString::fromUtf8(text.c_str()));
  QApplication::sendEvent(widget, &event);
}

void PressKey(HWND window, int qtKey, Qt::KeyboardModifiers modifiers, const std::string& text) {
  SendKeyEvent(window, true, qtKey, modifiers, text);
  SendKeyEvent(window, false, qtKey, modifiers, text);
}

void SendMouse(HWND window, QEvent::Type type, Qt::MouseButton button, POINT client,
               Qt::MouseButtons held, Qt::KeyboardModifiers modifiers) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !record->widget) return;
  // Client coordinates become widget coordinates by adding the client area's origin: with an
  // origin of (2, 20), client point (5, 5) is sent as (7, 25).
  QPointF local = QPointF(client.x, client.y) + ClientOrigin(*record);
  QPointF global = record->widget->mapToGlobal(local);
  QMouseEvent event(type, local, global, button, held, modifiers);
  QApplication::sendEvent(record->widget, &event);
}

void Click(HWND window, POINT client, Qt::MouseButton button) {
  // Qt's held buttons include the one just pressed but not the one just released, hence button
  // here and NoButton below.
  SendMouse(window, QEvent::MouseButtonPress, button, client, button);
  SendMouse(window, QEvent::MouseButtonRelease, button, client, Qt::NoButton);
}

std::vector<UINT> LoggingWnd::Messages() const {
  std::vector<UINT> out;
  for (const auto& m : log) out.push_back(m.message);
  return out;
}

std::vector<LoggedMessage> LoggingWnd::Of(UINT message) const {
  std::vector<LoggedMessage> out;
  for (const auto& m : log)
    if (m.message == message) out.push_back(m);
  return out;
}

LRESULT LoggingWnd::WindowProc(UINT message, WPARAM wp, LPARAM lp) {
  // Logged before handling, so messages sent while this one is handled come after it in the log.
  log.push_back({message, wp, lp});
  return CWnd::WindowProc(message, wp, lp);
}
