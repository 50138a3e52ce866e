/*
 * Decides by a fixed order of tests what happens to one keystroke; the first rule that matches
 * settles the route. Ctrl combinations and Shift+Insert come first, then Tab, Enter on key down,
 * and the navigation keys. A key that no rule takes returns the default route, which leaves it to
 * the host.
 */
#include "control/key_routing.h"

#include "platform/user/keyboard.h"

namespace {

bool IsNavigationKey(UINT key) {
  return (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_DELETE;
}

// Ctrl with C, Insert, A, B, I or V: the action in the view; each is consumed in every view.
bool ControlKey(int view, UINT key, KeyRoute& route) {
  KeyAction action;
  switch (key) {
    case 'C': case VK_INSERT: action = KeyAction::kCopy; break;
    case 'A': action = KeyAction::kSelectAll; break;
    case 'B': action = view == 0 ? KeyAction::kBold : KeyAction::kNone; break;
    case 'I': action = view == 0 ? KeyAction::kItalic : KeyAction::kNone; break;
    case 'V': action = KeyAction::kPaste; break;
    // The route is untouched here, so Ctrl+Tab or Ctrl+Left goes on to the later rules of
    // RouteKey.
    default: return false;
  }
  route.action = view <= 1 ? action : KeyAction::kNone;
  route.consumed = true;
  return true;
}

}  // namespace

KeyRoute RouteKey(int view, bool keyDown, UINT key, bool ctrl, bool shift, bool alt,
                  bool expandedInstance) {
  KeyRoute route;
  if (keyDown && ctrl && !alt && ControlKey(view, key, route)) return route;
  if (keyDown && !ctrl && shift && !alt && key == VK_INSERT) {
    route.action = view <= 1 ? KeyAction::kPaste : KeyAction::kNone;
    route.consumed = true;
    return route;
  }
  if (key == VK_TAB) {
    if (view == 1) {
      // Shift+Tab and the release of Tab do nothing yet are consumed, so the host does not act on
      // them.
      route.action = keyDown && !shift ? KeyAction::kSourceTab : KeyAction::kNone;
      route.consumed = true;
    } else {
      route.postToParent = expandedInstance;
    }
    return route;
  }
  if (key == VK_RETURN && keyDown) {
    if (view == 0) route.action = KeyAction::kEnterCharacter;
    if (view == 1) route.action = KeyAction::kToSourceView;
    route.consumed = view <= 1;
    return route;
  }
  if (IsNavigationKey(key) && view <= 1) {
    route.action = view == 0 ? KeyAction::kToEditingView : KeyAction::kToSourceView;
    route.consumed = true;
  }
  return route;
}
