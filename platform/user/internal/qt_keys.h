#pragma once
// Private to the platform layer's sources: Qt's keys and buttons in Windows terms.
#include <QKeyEvent>
#include <QMouseEvent>
#include <string>

#include "platform/user/keyboard.h"

// The virtual-key code of a key event (0 when the key has none).
int VirtualKeyOf(const QKeyEvent& event);
// The VK_ code of a Qt key without its event (Key_Left -> VK_LEFT); 0 when it has none.
int VirtualKeyOfQtKey(int key, bool keypad);
// MK_ flags of the buttons and modifiers.
UINT MouseFlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
// Records the modifiers and buttons an input event was made with.
void RecordInputState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
// Records a key going down or up.
void RecordKey(int virtualKey, bool down);
// The code points WM_CHAR carries for a key press (none for keys that type nothing).
std::u32string CharactersOf(const QKeyEvent& event, int virtualKey);
