// The keys the control takes before normal dispatch, view by view.
#include "control/key_routing.h"

#include <gtest/gtest.h>

#include "platform/user/keyboard.h"

namespace {

constexpr bool kDown = true, kUp = false;
using A = KeyAction;

}  // namespace

TEST(KeyRouting, TheTableOfViewsKeysAndModifiers) {
  struct Case {
    int view;
    bool down;
    UINT key;
    bool ctrl, shift, alt;
    KeyAction action;
    bool consumed;
  } cases[] = {
      // Ctrl with C, Insert, A, B, I, V: consumed in every view, acting only where they mean
      // something.
      {0, kDown, 'C', true, false, false, A::kCopy, true},
      {1, kDown, VK_INSERT, true, false, false, A::kCopy, true},
      {2, kDown, 'C', true, false, false, A::kNone, true},
      {3, kDown, 'A', true, false, false, A::kNone, true},
      {1, kDown, 'A', true, false, false, A::kSelectAll, true},
      {0, kDown, 'B', true, false, false, A::kBold, true},
      {1, kDown, 'B', true, false, false, A::kNone, true},
      {0, kDown, 'I', true, false, false, A::kItalic, true},
      {1, kDown, 'V', true, false, false, A::kPaste, true},
      {0, kDown, 'C', true, false, true, A::kNone, false},  // Alt down: not taken
      {0, kDown, 'X', true, false, false, A::kNone, false},
      // Shift+Insert pastes; other Shift keys go on.
      {0, kDown, VK_INSERT, false, true, false, A::kPaste, true},
      {1, kDown, VK_INSERT, false, true, false, A::kPaste, true},
      {2, kDown, VK_INSERT, false, true, false, A::kNone, true},
      // Tab: the source view's own, every Tab message consumed; elsewhere the host's.
      {1, kDown, VK_TAB, false, false, false, A::kSourceTab, true},
      {1, kDown, VK_TAB, false, true, false, A::kNone, true},
      {1, kUp, VK_TAB, false, false, false, A::kNone, true},
      {1, kDown, VK_TAB, true, false, false, A::kSourceTab, true},
      {0, kDown, VK_TAB, false, false, false, A::kNone, false},
      {2, kDown, VK_TAB, false, true, false, A::kNone, false},
      // Enter, key down only.
      {0, kDown, VK_RETURN, false, false, false, A::kEnterCharacter, true},
      {1, kDown, VK_RETURN, false, false, false, A::kToSourceView, true},
      {0, kUp, VK_RETURN, false, false, false, A::kNone, false},
      {2, kDown, VK_RETURN, false, false, false, A::kNone, false},
      // Navigation keys to the active view; the preview's page scrolls with them.
      {0, kDown, VK_LEFT, false, false, false, A::kToEditingView, true},
      {0, kUp, VK_DELETE, false, false, false, A::kToEditingView, true},
      {0, kDown, VK_NEXT, false, true, false, A::kToEditingView, true},
      {1, kDown, VK_HOME, false, false, false, A::kToSourceView, true},
      {2, kDown, VK_DOWN, false, false, false, A::kNone, false},
      {3, kDown, VK_PRIOR, false, false, false, A::kNone, false},
      {0, kDown, 'Q', false, false, false, A::kNone, false},
  };
  for (const Case& c : cases) {
    const KeyRoute r = RouteKey(c.view, c.down, c.key, c.ctrl, c.shift, c.alt, false);
    EXPECT_EQ(r.action, c.action) << "view " << c.view << " key " << c.key;
    EXPECT_EQ(r.consumed, c.consumed) << "view " << c.view << " key " << c.key;
    EXPECT_FALSE(r.postToParent);
  }
}

TEST(KeyRouting, AnExpandedInstanceHandsATabThatLeavesItToItsDialog) {
  EXPECT_TRUE(RouteKey(0, kDown, VK_TAB, false, false, false, true).postToParent);
  EXPECT_TRUE(RouteKey(2, kUp, VK_TAB, false, true, false, true).postToParent);
  EXPECT_FALSE(RouteKey(1, kDown, VK_TAB, false, false, false, true).postToParent);
}
