// The list operations the window's keys reach: Enter in an empty item, and the list buttons
// at a caret where they do nothing.
#include <gtest/gtest.h>

#include <string>

#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"
#include "tests/support/editing_window.h"

namespace {

// Keeps overwriting the result while it walks on from the root, so the last match in the walk
// wins; null means no element has the code.
Element* LastOf(EditingWindow& w, LONG code) {
  Element* root = w.view.document.root;
  Element* last = nullptr;
  for (Element* e = root; e; e = NextInSubtree(e, root))
    if (e->tagCode == code) last = e;
  return last;
}

}  // namespace

TEST(ListCommands, EnterInTheEmptyLastItemOfAListEndsTheListWithAParagraph) {
  EditingWindow w(400, 300, "<ul><li>a</li><li></li></ul>");
  Element* li = LastOf(w, tag_code::kLi);
  ASSERT_TRUE(li && li->firstChild);
  // The caret is an element plus an offset into it, so it goes on the child of the empty item
  // rather than on the item itself.
  w.view.document.cursorElement = li->firstChild;
  li->firstChild->caretOffset = 0;
  w.Key(Qt::Key_Return);
  // A reverse search limited to position 0 can match only at the start, so this is a prefix test:
  // the paragraph's own content stays open.
  EXPECT_EQ(w.Body().rfind("<ul><li>a</li></ul><p>", 0), 0u) << w.Body();
  Element* caret = w.view.document.CaretInTree();
  ASSERT_TRUE(caret);
  EXPECT_EQ(caret->parent->tagCode, tag_code::kP);
}

TEST(ListCommands, TheListButtonsDoNothingOnAnImageOrTableCaretWithoutSelection) {
  EditingWindow w(400, 300, "<table><tr><td>a</td></tr></table>");
  w.view.document.cursorElement = LastOf(w, tag_code::kTable);
  w.Send(WM_COMMAND, 32801);
  w.Send(WM_COMMAND, 32802);
  EXPECT_EQ(w.Body(), "<table><tr><td>a</td></tr></table>");
}
