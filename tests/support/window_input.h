#pragma once
// Input for windows in tests: Qt events delivered to a window's widget as a user would make them,
// and a window class that records the messages it receives.
#include <QEvent>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/user/wnd.h"

// The widget behind a window (null for a dead handle).
QWidget* WidgetOf(HWND window);

// A key press and release; text is what the key types (empty for keys that type nothing).
void PressKey(HWND window, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const std::string& text = "");
void SendKeyEvent(HWND window, bool press, int qtKey, Qt::KeyboardModifiers modifiers,
                  const std::string& text = "");
// A mouse event at a point of the client area.
void SendMouse(HWND window, QEvent::Type type, Qt::MouseButton button, POINT client,
               Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void Click(HWND window, POINT client, Qt::MouseButton button = Qt::LeftButton);

// One message as a handler saw it.
struct LoggedMessage {
  UINT message;
  WPARAM wp;
  LPARAM lp;
};

// Records every message it receives, then lets CWnd handle it.
class LoggingWnd : public CWnd {
 public:
  std::vector<LoggedMessage> log;
  std::vector<UINT> Messages() const;
  // The messages with one number, in order.
  std::vector<LoggedMessage> Of(UINT message) const;
  void Clear() { log.clear(); }

  LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
};
