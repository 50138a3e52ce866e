#pragma once
#include <string_view>

#include "platform/user/keyboard.h"
#include "platform/windows_types.h"

// The character codes a key arrives with besides printable characters.
constexpr UINT kCharBackspace = 8;
constexpr UINT kCharEnter = 13;

// Whether the key is the plain key code: no character and the virtual key equal to it (the
// forwarded key presses Left, Right, Delete...).
inline bool IsPlainKey(UINT keyCode, UINT character, UINT virtualKey) {
  return character == 0 && virtualKey == keyCode;
}

// A printable character: a code point of 32 or more other than 127 (DEL), not a surrogate and
// within Unicode.
inline bool IsPrintableCharacter(UINT character) {
  return character >= 32 && character != 127 && !(character >= 0xD800 && character <= 0xDFFF) &&
         character <= 0x10FFFF;
}

// One key as the document hands it to the caret element: a character (8 Backspace, 13 Enter,
// a printable code point) or, with character 0, a virtual key; and the modifiers held when it
// was made, so that no element asks the keyboard itself.
struct KeyInput {
  UINT character = 0;
  UINT virtualKey = 0;
  bool shift = false;
  bool control = false;
  // What a printable key inserts, in UTF-8: the character's encoding, or an input method's
  // whole commit (inserted as one edit). Empty for every other key.
  std::string_view text;

  bool IsPlain(UINT key) const { return IsPlainKey(key, character, virtualKey); }
  bool IsPrintable() const { return IsPrintableCharacter(character) && !text.empty(); }
};
