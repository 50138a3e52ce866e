/*
 * Translates Qt keys, modifiers and buttons into Windows terms and keeps one table of key states.
 * RecordKey and RecordInputState write the table through SetDown, and SetKeyboardState replaces it
 * whole; GetKeyState and GetKeyboardState read it. The answers therefore reflect what has been
 * recorded so far, not the hardware at the moment of the call. The character translation needs the
 * virtual key as well as the event, so the key is translated first.
 */
#include <cstring>

#include "platform/user/internal/qt_keys.h"

namespace {

// Indexed by virtual-key code: bit 0x80 is set while the key is down, bit 0x01 flips with each new
// press.
BYTE keyState[256] = {};

void SetDown(int vk, bool down) {
  if (vk <= 0 || vk > 255) return;
  // Flips only on the change from up to down, so auto-repeat leaves the toggle alone. From 0x00, a
  // press gives 0x81, a repeat 0x81, the release 0x01 and the next press 0x80.
  if (down && !(keyState[vk] & 0x80)) keyState[vk] ^= 0x01;
  keyState[vk] = static_cast<BYTE>((keyState[vk] & 0x01) | (down ? 0x80 : 0));
}

// Qt reports the character a key produced, so the plain and the shifted character of one US key
// both lead to the same code. 0 means no match.
int PunctuationKey(int key) {
  switch (key) {
    case Qt::Key_Semicolon: case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Equal: case Qt::Key_Plus: return VK_OEM_PLUS;
    case Qt::Key_Comma: case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Minus: case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Period: case Qt::Key_Greater: return VK_OEM_PERIOD;
    case Qt::Key_Slash: case Qt::Key_Question: return VK_OEM_2;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash: case Qt::Key_Bar: return VK_OEM_5;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return VK_OEM_7;
    // The shifted digits of a US keyboard are their digit keys.
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    default: return 0;
  }
}

}  // namespace

int VirtualKeyOfQtKey(int key, bool keypad) {
  // Tested first, because Qt gives keypad and main keys the same codes: 5 is VK_NUMPAD0 + 5 here
  // but '5' below. Keypad keys without a case, such as Enter and the arrows, fall through to the
  // general table.
  if (keypad) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_NUMPAD0 + (key - Qt::Key_0);
    switch (key) {
      case Qt::Key_Asterisk: return VK_MULTIPLY;
      case Qt::Key_Plus: return VK_ADD;
      case Qt::Key_Minus: return VK_SUBTRACT;
      case Qt::Key_Period: case Qt::Key_Comma: return VK_DECIMAL;
      case Qt::Key_Slash: return VK_DIVIDE;
      default: break;
    }
  }
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: case Qt::Key_AltGr: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Meta: case Qt::Key_Super_L: return VK_LWIN;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    default: return PunctuationKey(key);
  }
}

int VirtualKeyOf(const QKeyEvent& event) {
  return VirtualKeyOfQtKey(event.key(), (event.modifiers() & Qt::KeypadModifier) != 0);
}

UINT MouseFlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  UINT flags = 0;
  if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
  if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

void RecordInputState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  // Going through SetDown means that a modifier still held from the previous event does not flip
  // its toggle bit again.
  SetDown(VK_SHIFT, modifiers & Qt::ShiftModifier);
  SetDown(VK_CONTROL, modifiers & Qt::ControlModifier);
  SetDown(VK_MENU, modifiers & Qt::AltModifier);
  SetDown(VK_LBUTTON, buttons & Qt::LeftButton);
  SetDown(VK_RBUTTON, buttons & Qt::RightButton);
  SetDown(VK_MBUTTON, buttons & Qt::MiddleButton);
}

void RecordKey(int virtualKey, bool down) { SetDown(virtualKey, down); }

std::u32string CharactersOf(const QKeyEvent& event, int virtualKey) {
  Qt::KeyboardModifiers mods = event.modifiers();
  // Ctrl together with Alt is how AltGr arrives on Windows, so that pair is not treated as Ctrl
  // and its text is kept.
  bool ctrl = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
  // Windows: Ctrl with a letter types its control character (Ctrl+A is 1).
  if (ctrl) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') return std::u32string(1, virtualKey - 'A' + 1);
    // This comes before the switch, so Ctrl with Return, Backspace, Tab or Escape types nothing
    // either.
    return {};
  }
  switch (virtualKey) {
    case VK_RETURN: return U"\r";
    case VK_BACK: return U"\b";
    case VK_TAB: return U"\t";
    case VK_ESCAPE: return U"\x1B";
    default: break;
  }
  std::u32string out;
  // toUcs4 joins surrogate pairs, so a character outside the basic plane counts once. Control
  // characters and DEL are dropped; the four that do type something were answered above.
  for (char32_t c : event.text().toUcs4())
    if (c >= 0x20 && c != 0x7F) out += c;
  return out;
}

SHORT GetKeyState(int virtualKey) {
  if (virtualKey <= 0 || virtualKey > 255) return 0;
  BYTE s = keyState[virtualKey];
  // The filled high byte makes the SHORT negative while the key is down, so a test for < 0 works
  // as well as one of the high bit: down gives -128, down and toggled -127.
  return static_cast<SHORT>(((s & 0x80) ? 0xFF80 : 0) | (s & 0x01));
}

BOOL GetKeyboardState(BYTE* state) {
  if (!state) return FALSE;
  // The caller's buffer must hold all 256 bytes, as no size is passed.
  std::memcpy(state, keyState, sizeof(keyState));
  return TRUE;
}

BOOL SetKeyboardState(const BYTE* state) {
  if (!state) return FALSE;
  std::memcpy(keyState, state, sizeof(keyState));
  return TRUE;
}
