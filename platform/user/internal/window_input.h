#pragma once
// Private to the platform layer's sources: turning a widget's Qt events into messages.
#include <QEvent>
#include <QWidget>

#include "platform/cstring.h"
#include "platform/user/messages.h"

// Delivers an event of a window's widget as messages. True when the event was consumed (the
// widget's own handling must not run); handled then holds what QWidget::event should answer.
bool DeliverWindowEvent(HWND window, QWidget* widget, QEvent* event, bool translateKeys);
// The window whose mouse message is being handled, or that had the last one.
HWND MouseMessageWindow();
// Sends WM_IME_COMPOSITION for an input method's committed text (input_method.cpp).
void DeliverInputMethodCommit(HWND window, const CString& text);
// Makes the layer follow Qt's focus changes (WM_SETFOCUS / WM_KILLFOCUS); idempotent.
void WatchFocusChanges();
// Makes the key events of a window's widget (and of the widgets inside it) pass through the
// windows' PreTranslateMessage first; idempotent.
void PreTranslateKeysOf(QWidget* widget);
