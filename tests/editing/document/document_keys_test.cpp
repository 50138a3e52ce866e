// The document's side of keyboard editing that the editing cases do not show: the edit
// permission and its message, keys with no caret or an empty document, a caret element that
// went, insertion points, cells and the toolbar state.
#include <algorithm>
#include <string>
#include <vector>

#include "control/tarvo_xeditor_ctrl.h"
#include "editing/document/edit_actions.h"
#include "foundation/localization.h"
#include "layout/kinds/text_run.h"
#include "layout/tree/tree_walk.h"
#include "foundation/dialogs/dialog_templates.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/modal_hook.h"
#include "platform/user/keyboard.h"
#include "tests/support/editing_driver.h"
#include "tests/support/element_fixture.h"
#include "tests/support/gdi_canvas.h"

namespace {

using namespace tag_code;
namespace ea = edit_action;

// Catches modal boxes for the whole life of a test, so a message is recorded in boxes as "title:
// text" and answered with OK instead of stopping the run. A test can then check the wording, and
// an empty boxes proves that nothing was shown. In the loaded markup a bar marks the caret and
// square brackets mark the ends of a selection.
class DocumentKeys : public ::testing::Test {
 protected:
  DocumentKeys() {
    SetModalHook([this](const ModalRequest& request) {
      // A template dialog carries its wording in its own windows, so the title and the message
      // control are read from it here. Other requests bring caption and text with them.
      if (request.kind == "dialog") {
        boxes.push_back(request.dialog->GetWindowText().str() + ": " +
                        request.dialog->GetDlgItem(IDC_MESSAGE_TEXT)->GetWindowText().str());
      } else {
        boxes.push_back(request.caption + ": " + request.text);
      }
      return IDOK;
    });
  }
  // The hook holds a pointer to this fixture, so it has to go before the fixture does; otherwise a
  // later box would write into a dead vector.
  ~DocumentKeys() override { SetModalHook(nullptr); }

  // Returns the first text run in the tree walk whose whole text equals chars, not one that merely
  // contains it. Null means there is no such run, and some tests count on that.
  Element* Run(const char* chars) {
    for (Element* e = doc().root; e; e = NextInSubtree(e, doc().root)) {
      if (e->tagCode == kText && e->text.Equals(chars)) return e;
    }
    return nullptr;
  }
  // The walk starts at the root itself, so the root is a candidate too. Of several elements with
  // the code, the first one met wins.
  Element* First(LONG code) {
    for (Element* e = doc().root; e; e = NextInSubtree(e, doc().root)) {
      if (e->tagCode == code) return e;
    }
    return nullptr;
  }
  DOCUMENT& doc() { return test.window.document; }

  FixedFonts fonts;
  TestDocument test;
  // Holds a reference to test and must stay declared after it, since members are built in the
  // order of their declaration.
  EditingDriver driver{test};
  std::vector<std::string> boxes;
};

// With no element given, the permission is judged at the caret, here inside the locked paragraph.
// For kProperties the element passed in decides: the open paragraph is allowed although the caret
// is still in the locked one.
TEST_F(DocumentKeys, TheActionsRefuseWhatLocksForbid) {
  ASSERT_TRUE(driver.Load("<p style=\"-qn-lock: true\">lo|cked</p><p>open</p>"));
  EXPECT_FALSE(doc().CheckEditAllowed(ea::kInsert | ea::kNoMessage, nullptr, 0, 0, nullptr));
  EXPECT_FALSE(doc().CheckEditAllowed(ea::kCut | ea::kNoMessage, nullptr, 0, 0, nullptr));
  // These calls leave out kNoMessage on purpose: the check for empty boxes further down then also
  // shows that an allowed action stays silent.
  EXPECT_TRUE(doc().CheckEditAllowed(ea::kContextMenu, nullptr, 0, 0, nullptr));
  EXPECT_TRUE(doc().CheckEditAllowed(6, nullptr, 0, 0, nullptr));  // not an action of the list
  Element* locked = First(kP);
  Element* open = locked->nextSibling;
  EXPECT_FALSE(doc().CheckEditAllowed(ea::kProperties | ea::kNoMessage, locked, 0, 0, nullptr));
  EXPECT_FALSE(doc().CheckEditAllowed(ea::kProperties | ea::kNoMessage, Run("locked"), 0, 0,
                                      nullptr));  // its parent is locked
  EXPECT_TRUE(doc().CheckEditAllowed(ea::kProperties, open, 0, 0, nullptr));
  EXPECT_TRUE(boxes.empty());
  // The same refusal as the first one, this time without kNoMessage, so exactly one box has to
  // appear.
  EXPECT_FALSE(doc().CheckEditAllowed(ea::kInsert, nullptr, 0, 0, nullptr));
  ASSERT_EQ(boxes.size(), 1u);
  // Without a table the English defaults are shown, never an empty text or a key.
  EXPECT_NE(boxes[0].find("This element is locked and cannot be changed."), std::string::npos);
}

TEST_F(DocumentKeys, StyleItemsAreJudgedAsInlineOrBlockChanges) {
  // A locked span in an open paragraph: inline changes (R1) refuse, block changes (R3) pass
  // the inline lock on to the open block.
  ASSERT_TRUE(driver.Load("<p>a<span style=\"-qn-lock: true\">x|y</span></p>"));
  const CString div = "div", p = "p";
  // The null element leaves the judgement to the caret between x and y, within the locked span. A
  // FALSE therefore means the change was taken as inline, a TRUE that it was taken as a block
  // change.
  auto allowed = [&](int sub, UINT second, const CString* name) {
    return doc().CheckEditAllowed(ea::kFormat | ea::kNoMessage, nullptr, sub, second, name);
  };
  EXPECT_FALSE(allowed(ea::kStyleItem, 2, &div));  // second value 2: inline
  EXPECT_FALSE(allowed(ea::kStyleItem, 0, &p));    // 0 and not a div: inline
  EXPECT_TRUE(allowed(ea::kStyleItem, 0, &div));   // 0 and a div: block
  EXPECT_TRUE(allowed(ea::kStyleItem, 1, &p));     // anything else: block
  // These subtypes are stopped by the span, so they count as inline whatever the second value
  // says; the next group reaches the open paragraph.
  for (int sub : {ea::kHyperlink, ea::kAttachment, ea::kImage, ea::kReplaceText})
    EXPECT_FALSE(allowed(sub, 0, nullptr)) << sub;
  for (int sub : {ea::kTable, ea::kTab, ea::kShiftTab, ea::kList, ea::kBlockStyle})
    EXPECT_TRUE(allowed(sub, 0, nullptr)) << sub;
  // A subtype that is not listed is allowed, just as the unlisted action 6 is in the test above.
  EXPECT_TRUE(allowed(99, 0, nullptr));
}

TEST_F(DocumentKeys, KeysInLockedContentMoveButChangeNothing) {
  ASSERT_TRUE(driver.Load("<p style=\"-qn-lock: true\">lo|cked</p>"));
  // Movement keys travel as virtual key codes in the fourth argument with a zero character; typed
  // characters use the third argument instead.
  for (UINT k : {VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT})
    EXPECT_TRUE(doc().CheckEditAllowed(ea::kKey, nullptr, 0, k, nullptr)) << k;
  EXPECT_FALSE(doc().CheckEditAllowed(ea::kKey | ea::kNoMessage, nullptr, 'x', 0, nullptr));
  driver.Press("x");
  driver.Press("Backspace");
  driver.Press("Left");
  // One comparison covers all three keys: x and Backspace left the text alone, and Left moved the
  // caret from offset 2 to offset 1.
  EXPECT_EQ(driver.Markup(), "<p style=\"-qn-lock: true\">l|ocked</p>");
}

TEST_F(DocumentKeys, BackspaceRightAfterALockedElementIsRefusedWithTheMessage) {
  ASSERT_TRUE(driver.Load("<p style=\"-qn-lock: true\">locked</p><p>|open</p>"));
  // The caret's own paragraph is open, but Backspace at its start would reach into the locked one
  // before it. Typing at the same place touches only the open paragraph and stays allowed.
  EXPECT_FALSE(doc().CheckEditAllowed(ea::kKey, nullptr, kCharBackspace, 0, nullptr));
  ASSERT_EQ(boxes.size(), 1u);
  // A result of 0 from rfind with start 0 means the text begins with these words, so only the
  // title is fixed here and not the whole message.
  EXPECT_EQ(boxes[0].rfind("Operation failed", 0), 0u);
  EXPECT_TRUE(doc().CheckEditAllowed(ea::kKey, nullptr, 'x', 0, nullptr));
}

TEST_F(DocumentKeys, BesideALockedObjectTheCaretStillTypes) {
  ASSERT_TRUE(driver.Load("<p>a</p><table style=\"-qn-lock: true\"><tr><td>t</td></tr></table>"));
  // The caret stands beside the table and not in its content, so the lock does not cover typing
  // there. Backspace from this side would remove the table itself and is refused.
  ASSERT_TRUE(driver.PutCaretAt("after", "table"));
  EXPECT_TRUE(doc().CheckEditAllowed(ea::kKey, nullptr, 'x', 0, nullptr));
  EXPECT_FALSE(doc().CheckEditAllowed(ea::kKey | ea::kNoMessage, nullptr, kCharBackspace, 0,
                                      nullptr));
}

// Here the lock is on the paragraph and the table is open, so it is the neighbour Backspace would
// reach that decides.
TEST_F(DocumentKeys, BackspaceBeforeATableLeavesALockedElementBeforeIt) {
  ASSERT_TRUE(driver.Load("<p style=\"-qn-lock: true\">kept</p><table><tr><td>t</td></tr></table>"));
  ASSERT_TRUE(driver.PutCaretAt("before", "table"));
  // The element's own key handling refuses it even without the document's check.
  Element* table = First(kTable);
  POINT point;
  LONG height = 0;
  Element* next = nullptr;
  KeyInput backspace;
  backspace.character = kCharBackspace;
  EXPECT_FALSE(table->OnKey(backspace, TRUE, point, height, next, FALSE));
  EXPECT_NE(Run("kept"), nullptr);
}

TEST_F(DocumentKeys, KeysWithoutACaretOrInAnEmptyDocumentAreNeutral) {
  ASSERT_TRUE(driver.Load(""));
  // None of these keys may lose the caret or leave anything behind; the x typed afterwards proves
  // it by landing alone in a single paragraph.
  for (const char* key : {"Left", "Right", "Up", "Down", "Home", "End", "Ctrl+Home", "Ctrl+End",
                          "Backspace", "Delete", "Shift+Left", "Ctrl+Right"})
    driver.Press(key);
  EXPECT_TRUE(driver.CaretInTree());
  driver.Press("x");
  EXPECT_EQ(driver.Markup(), "<p>x|</p>");
  // A caret element that went while a message was on its way: the key finds the caret again.
  doc().cursorElement = nullptr;
  // With no caret the key reports FALSE. ValidateKeyCursor is what puts a caret back into the
  // tree.
  EXPECT_FALSE(doc().OnKeyDown('y', 1, 0));
  doc().ValidateKeyCursor();
  EXPECT_TRUE(driver.CaretInTree());
}

TEST_F(DocumentKeys, ACaretElementRemovedWhileAKeyWasOnItsWayIsNotUsed) {
  ASSERT_TRUE(driver.Load("<p>ab|</p><p>cd</p>"));
  Element* caret = doc().cursorElement;
  // The caret's parent is the paragraph and its grandparent the body. Because the deletion is
  // deferred, cursorElement still points to an existing element that is no longer in the tree, and
  // this is the state the next key has to recognise.
  caret->parent->parent->RemoveChild(caret->parent->GetID(), TRUE, TRUE);  // deferred
  EXPECT_FALSE(doc().OnKeyDown('x', 1, 0));
  // Only now is the element really deleted, and the caret pointer is cleared with it so that it
  // cannot dangle.
  doc().DeleteDeferredElements();
  EXPECT_EQ(doc().cursorElement, nullptr);
  // The return value is FALSE even though a new caret is set, so callers cannot read it as "no
  // caret found". The caret lands at the start of the remaining run, which is why y comes out
  // before cd.
  EXPECT_TRUE(doc().ResetCursorAfterRemoval() == FALSE);
  EXPECT_EQ(doc().cursorElement, Run("cd"));
  driver.Press("y");
  EXPECT_EQ(driver.Markup(), "<p>y|cd</p>");
}

TEST_F(DocumentKeys, AnOffsetPastTheEndIsClampedOnUse) {
  ASSERT_TRUE(driver.Load("<p>ab|</p>"));
  // The run is two characters long, so 99 is used as 2 and x is appended. Later it is used as 3,
  // and Backspace takes the x away again.
  doc().cursorElement->caretOffset = 99;
  driver.Press("x");
  EXPECT_EQ(driver.Markup(), "<p>abx|</p>");
  doc().cursorElement->caretOffset = 99;
  driver.Press("Backspace");
  EXPECT_EQ(driver.Markup(), "<p>ab|</p>");
}

TEST_F(DocumentKeys, WithoutACaretTheInsertPointIsAskedForOrMade) {
  ASSERT_TRUE(driver.Load("<p>x</p>"));
  doc().cursorElement = nullptr;
  EXPECT_FALSE(doc().CheckInsertPoint(TRUE, TRUE));  // the body holds more than empty runs
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Insert operation failed!: Please specify where to place it!");
  // With the body emptied there is only one possible place, so a caret element is made directly
  // under the root, without a paragraph around it.
  doc().root->RemoveChildren(TRUE);
  EXPECT_TRUE(doc().CheckInsertPoint(TRUE, FALSE));
  ASSERT_NE(doc().cursorElement, nullptr);
  EXPECT_EQ(doc().cursorElement->parent, doc().root);
}

TEST_F(DocumentKeys, EnterInACaptionBreaksTheLineOutsideItsInlineElements) {
  ASSERT_TRUE(driver.Load("<table><caption><b>ab|cd</b></caption><tr><td>t</td></tr></table>"));
  // The caption itself is not split: the b is closed before the line break and opened again after
  // it, and the caret goes to the second half.
  doc().EmulateReturnKey();
  EXPECT_EQ(driver.Markup(),
            "<table><caption><b>ab</b><br /><b>|cd</b></caption><tr><td>t</td></tr></table>");
  // Elsewhere it is Enter at the caret, without a layout of its own.
  ASSERT_TRUE(driver.Load("<p>ab|cd</p>"));
  doc().EmulateReturnKey();
  EXPECT_EQ(driver.Markup(), "<p>ab</p><p>|cd</p>");
}

TEST_F(DocumentKeys, TheSelectedChildrenOfTheBlockAroundTheSelection) {
  ASSERT_TRUE(driver.Load("<div><p>a[b</p><p>c]d</p><p>e</p></div>"));
  std::vector<Element*> list;
  // The ends lie in the first two paragraphs, so the div is the block around them and its third
  // paragraph is left out.
  EXPECT_EQ(doc().GetSelectedSiblings(list), 2);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->tagCode, kP);
  // Both lookups of the empty text give the same element or null, so an empty run would stand on
  // either side of "b". Nulls are erased first, because the check below dereferences each entry.
  std::vector<Element*> runs{Run(""), Run("b"), Run("")};
  runs.erase(std::remove(runs.begin(), runs.end(), nullptr), runs.end());
  doc().TrimEmptyElement(runs, 0);
  for (Element* run : runs) EXPECT_FALSE(run->IsEmptyTextRun());
}

TEST_F(DocumentKeys, TheMessagesComeFromTheWindowsTable) {
  Localization german;
  german.LoadLanguage("de");
  test.window.localization = &german;
  ASSERT_TRUE(driver.Load("<p style=\"-qn-lock: true\">lo|cked</p>"));
  doc().CheckEditAllowed(ea::kInsert, nullptr, 0, 0, nullptr);
  doc().cursorElement = nullptr;
  doc().CheckInsertPoint(FALSE, TRUE);
  // The table is a local of this test while the window belongs to the fixture and lives longer, so
  // the pointer has to be cleared before the test ends.
  test.window.localization = nullptr;
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].find("gesperrt"), std::string::npos) << boxes[0];
  EXPECT_EQ(boxes[1], "Einfügen fehlgeschlagen!: Bitte geben Sie an, wo es eingefügt werden soll!");
}

TEST_F(DocumentKeys, MarkupGoesInAtTheCaret) {
  ASSERT_TRUE(driver.Load("<p>ab|cd</p>"));
  // The returned element is the one made from the markup: the b here, the table below.
  Element* made = doc().InsertElementAtCursor("<b>x</b>", nullptr, FALSE, TRUE);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->tagCode, kB);
  driver.Load("<p>|</p><p>z</p>");
  made = doc().InsertElementAtCursor("<table><tr><td>t</td></tr></table>", nullptr, TRUE, TRUE);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->tagCode, kTable);
  EXPECT_EQ(doc().root->firstChild, made);  // in the blank paragraph's place
}

TEST_F(DocumentKeys, TabOrderOfARightToLeftTableRunsFromTheLastCell) {
  ASSERT_TRUE(driver.Load("<table dir=\"rtl\"><caption>c</caption><tr><td>1</td><td>2</td></tr>"
                          "<tr><td>3</td></tr></table><p>after</p>"));
  Element* table = First(kTable);
  ASSERT_TRUE(table->Style().rtl);
  // Rows keep their cells in visual order: the first in the tree is the last in reading order.
  Element* caption = First(kCaption);
  doc().MoveCursorToNextCell(caption, TRUE);
  EXPECT_EQ(doc().cursorElement, Run("1"));
  doc().MoveCursorToNextCell(doc().cursorElement->FindAncestorByTag(kTd), TRUE);
  EXPECT_EQ(doc().cursorElement, Run("2"));
  // After the last cell of the last row the step leaves the table and puts the caret at the start
  // of the text that follows.
  doc().MoveCursorToNextCell(Run("3")->FindAncestorByTag(kTd), TRUE);
  EXPECT_EQ(doc().cursorElement, Run("after"));
  EXPECT_EQ(doc().cursorElement->caretOffset, 0);
  // The caption counts as the first cell, so the caret goes there and not to "1".
  doc().MoveCursorToFirstCell(table);
  EXPECT_EQ(doc().cursorElement, Run("c"));
}

TEST_F(DocumentKeys, RowsOfARightToLeftTableAreAlignedRight) {
  ASSERT_TRUE(driver.Load("<div dir=\"rtl\"><table><tr><td>a</td></tr></table></div>"
                          "<div dir=\"ltr\"><table><tr><td>b</td></tr></table></div>"));
  Element* first = First(kTable);
  Element* second = Run("b")->FindAncestorByTag(kTable);
  doc().AlignCellsForRtl(first);
  doc().AlignCellsForRtl(second);
  CString align;
  EXPECT_TRUE(First(kTr)->GetAttribute("align", align));
  EXPECT_EQ(align, "right");
  // A table in left to right surroundings gets no align attribute at all, not one saying "left".
  EXPECT_FALSE(Run("b")->FindAncestorByTag(kTr)->GetAttribute("align", align));
}

TEST_F(DocumentKeys, EndsInTwoCellsMakeACellSelectionAndOneCellARange) {
  ASSERT_TRUE(driver.Load("<table><tr><td>[a</td><td>b]</td></tr></table>"));
  // The ends lie in different cells, so whole cells are selected and the table is remembered. With
  // both ends in one cell the mode stays 0 and an ordinary range is active.
  EXPECT_EQ(doc().cellSelectionMode, 1);
  EXPECT_EQ(doc().cellSelectionCount, 2);
  EXPECT_EQ(doc().cellSelectionTable, First(kTable));
  EXPECT_TRUE(First(kTd)->cellSelected);
  ASSERT_TRUE(driver.Load("<table><tr><td>[ab]</td><td>c</td></tr></table>"));
  EXPECT_EQ(doc().cellSelectionMode, 0);
  EXPECT_TRUE(doc().selectionActive);
}

TEST_F(DocumentKeys, ASelectedEmptyRunIsNoSelection) {
  ASSERT_TRUE(driver.Load("<p>a</p><p>|</p>"));
  Element* empty = doc().cursorElement;
  // Both ends are the same empty run at offset 0, so there is nothing to select and the run must
  // not keep its selected mark.
  doc().ProcessSelection(empty, 0, 0, empty, 0, 0);
  EXPECT_FALSE(doc().selectionActive);
  EXPECT_FALSE(empty->selected);
}

TEST_F(DocumentKeys, TheToolbarFollowsTheSelection) {
  ASSERT_TRUE(driver.Load("<blockquote><ol><li>[one]</li></ol></blockquote>"));
  // The control's toolbar has no buttons here: the document's answers come through it.
  EXPECT_EQ(doc().UpdateListButtons(), 1);
  EXPECT_TRUE(doc().selectionActive);
  EXPECT_FALSE(doc().caretVisible);
  Element* run = Run("one");
  // The question is put to the root and answered for the selection: the ordered list around the
  // run counts, and an unordered one is not reported.
  EXPECT_TRUE(doc().root->GetSelectionFormatState(kOl));
  EXPECT_FALSE(doc().root->GetSelectionFormatState(kUl));
  EXPECT_TRUE(run->FindAncestorByTag(kBlockquote));
}

}  // namespace
