#pragma once
#include "platform/windows_types.h"

// Which keystrokes the control takes from the host before normal dispatch, and where they go:
// a pure function of the view, the message, the key and the modifiers, so that the table reads
// as one and tests check it as one.

enum class KeyAction {
  kNone,           // nothing is done
  kCopy,           // the active view's copy
  kSelectAll,
  kBold,           // the WYSIWYG view's strong toggle
  kItalic,         // its em toggle
  kPaste,
  kSourceTab,      // SCI_TAB to the source view
  kEnterCharacter,  // the editing window's character handler with 13
  kToSourceView,   // the key message to the source view
  kToEditingView,  // the key message to the editing window
};

struct KeyRoute {
  KeyAction action = KeyAction::kNone;
  bool consumed = false;  // the host's loop neither translates nor dispatches the key
  // A Tab that leaves the control: an expanded editor's dialog gets it too, to move the focus.
  bool postToParent = false;
};

// view: 0 WYSIWYG, 1 source, 2 preview, 3 screen reader; keyDown false for WM_KEYUP. Keys of
// other messages are never routed. In the preview and the screen-reader view the navigation keys
// go on to the page shown, so that a keyboard user can scroll it.
KeyRoute RouteKey(int view, bool keyDown, UINT virtualKey, bool ctrl, bool shift, bool alt,
                  bool expandedInstance);
