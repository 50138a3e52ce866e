// Keys and characters as the window receives them: typing, the shortcuts, the structure keys,
// input-method commits, Tab, and undo and redo.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <string>
#include <vector>

#include "layout/kinds/element_factory.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"
#include "platform/user/keyboard.h"
#include "tests/support/editing_window.h"

namespace {

// Holds the keys while it lives, as the layer records them for GetKeyState.
struct HeldKeys {
  explicit HeldKeys(std::initializer_list<int> keys) {
    GetKeyboardState(saved_);
    BYTE state[256];
    GetKeyboardState(state);
    for (int k : keys) state[k] = 0x80;
    SetKeyboardState(state);
  }
  ~HeldKeys() { SetKeyboardState(saved_); }
  BYTE saved_[256];
};

void Commit(EditingWindow& w, const char* utf8) {
  QInputMethodEvent event;
  event.setCommitString(QString::fromUtf8(utf8));
  QApplication::sendEvent(WidgetOf(w.view.m_hWnd), &event);
}

// The caret run's text with "|" at the caret.
std::string CaretText(EditingWindow& w) {
  Element* caret = w.view.document.IsValidElement(w.view.document.cursorElement);
  if (!caret || caret->tagCode != tag_code::kText) return "?";
  std::string text = caret->text.GetBuffer();
  return text.insert(static_cast<size_t>(caret->caretOffset), "|");
}

}  // namespace

TEST(EditingWindowKeys, TheFirstLetterInAnEmptyDocumentMakesAParagraphAndFiresContentChangeOnce) {
  EditingWindow w(400, 300, "");
  w.Type("a");
  EXPECT_EQ(w.Body(), "<p>a</p>");
  EXPECT_EQ(w.control.contentChanges, 1);
  w.Type("b");
  EXPECT_EQ(w.Body(), "<p>ab</p>");
  EXPECT_EQ(w.control.contentChanges, 1);
  EXPECT_GE(w.control.modifiedNotices, 2);
}

TEST(EditingWindowKeys, EachCharacterIsOneCodePointAndACommitIsOneEdit) {
  EditingWindow w(400, 300, "<p>x</p>");
  w.Key(Qt::Key_End);
  w.Type("\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");  // é, a CJK character, an emoji
  EXPECT_EQ(w.Body(), "<p>x\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80</p>");
  EXPECT_EQ(CaretText(w), "x\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80|");
  // An input method's commit: one edit, undone as one.
  w.Key(Qt::Key_Home);
  Commit(w, "\xE6\x97\xA5\xE6\x9C\xAC ");
  EXPECT_EQ(w.Body(), "<p>\xE6\x97\xA5\xE6\x9C\xAC x\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80</p>");
  EXPECT_EQ(CaretText(w).substr(0, 8), "\xE6\x97\xA5\xE6\x9C\xAC |");
}

TEST(EditingWindowKeys, ArrowsHomeEndBackspaceDeleteAndEnterReachTheDocument) {
  EditingWindow w(400, 300, "<p>abc</p>");
  w.Key(Qt::Key_Right);
  w.Key(Qt::Key_Right);
  EXPECT_EQ(CaretText(w), "ab|c");
  w.Key(Qt::Key_Backspace);
  EXPECT_EQ(w.Body(), "<p>ac</p>");
  w.Key(Qt::Key_Delete);
  EXPECT_EQ(w.Body(), "<p>a</p>");
  w.Key(Qt::Key_Return);
  w.Type("z");
  EXPECT_EQ(w.Body(), "<p>a</p><p>z</p>");
  w.Key(Qt::Key_Home);
  EXPECT_EQ(CaretText(w), "|z");
}

TEST(EditingWindowKeys, ShiftWithTheArrowsSelectsAndTypingReplacesTheSelection) {
  EditingWindow w(400, 300, "<p>hello world</p>");
  w.Key(Qt::Key_Right, Qt::ShiftModifier);
  w.Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_TRUE(w.view.document.selectionActive);
  w.Type("J");
  EXPECT_EQ(w.Body(), "<p>Jllo world</p>");
}

TEST(EditingWindowKeys, CtrlMAndCtrlHAreNeverTyped) {
  EditingWindow w(400, 300, "<p>ab</p>");
  w.Key(Qt::Key_M, Qt::ControlModifier);
  w.Key(Qt::Key_H, Qt::ControlModifier);
  {
    // As Windows delivers them: Enter and Backspace with Ctrl and the letter held.
    HeldKeys held({VK_CONTROL, 'M'});
    w.Send(WM_CHAR, 13, 1);
  }
  {
    HeldKeys held({VK_CONTROL, 'H'});
    w.Send(WM_CHAR, 8, 1);
  }
  EXPECT_EQ(w.Body(), "<p>ab</p>");
}

TEST(EditingWindowKeys, CtrlZUndoesEvenInALockedElementAndCtrlYRedoes) {
  EditingWindow w(400, 300, "<p>ab</p>");
  w.Key(Qt::Key_End);
  w.Type("c");
  EXPECT_EQ(w.Body(), "<p>abc</p>");
  w.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(w.Body(), "<p>ab</p>");
  w.Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(w.Body(), "<p>abc</p>");
  // Alt+Backspace undoes too.
  {
    HeldKeys held({VK_MENU});
    w.Send(WM_SYSKEYUP, VK_BACK, 1);
  }
  EXPECT_EQ(w.Body(), "<p>ab</p>");
  // The undo list holds the load: undoing further never empties the document.
  w.Send(WM_COMMAND, 32814);
  w.Send(WM_COMMAND, 32814);
  EXPECT_EQ(w.Body(), "<p>ab</p>");
}

TEST(EditingWindowKeys, UndoReturnsEachElementsWholeTypingAndTheLoadedDocument) {
  EditingWindow w(400, 300, "<p>one</p><p>two</p>");
  const std::string loaded = w.Body();
  w.Key(Qt::Key_End);
  w.Type("abc");  // three changes in the first paragraph: one step
  EXPECT_EQ(w.Body(), "<p>oneabc</p><p>two</p>");
  w.Key(Qt::Key_Down);  // into the second paragraph, where the next step starts
  w.Key(Qt::Key_End);
  w.Type("x");
  EXPECT_EQ(w.Body(), "<p>oneabc</p><p>twox</p>");
  w.Send(WM_COMMAND, 32814);
  EXPECT_EQ(w.Body(), "<p>oneabc</p><p>two</p>");  // "bc" is never lost with the "x"
  w.Send(WM_COMMAND, 32814);
  EXPECT_EQ(w.Body(), loaded);
  // Redo brings both steps back in turn.
  w.Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(w.Body(), "<p>oneabc</p><p>two</p>");
  w.Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(w.Body(), "<p>oneabc</p><p>twox</p>");
  // A new step empties the redo list.
  w.Send(WM_COMMAND, 32814);
  w.Type("!");
  w.Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(w.Body().find("twox"), std::string::npos);
}

// Enter begins a step of its own: it and the typing in the paragraph it made are undone
// together, back to the state before it.
TEST(EditingWindowKeys, UndoTakesBackEachEnterWithTheTypingAfterIt) {
  EditingWindow w(400, 300, "<p>one</p>");
  w.Key(Qt::Key_End);
  w.Type("a\rb\rc");
  EXPECT_EQ(w.Body(), "<p>onea</p><p>b</p><p>c</p>");
  for (const char* state : {"<p>onea</p><p>b</p>", "<p>onea</p>", "<p>one</p>", "<p>one</p>"}) {
    w.Send(WM_COMMAND, 32814);
    EXPECT_EQ(w.Body(), state);
  }
}

// While the person pauses the window writes the snapshots the next change would need: they
// hold the document as it then stood, and typing on after the pause still belongs to the step.
TEST(EditingWindowKeys, PausesBetweenKeysLoseNoStepAndNoTyping) {
  EditingWindow w(400, 300, "<p>one</p><p>two</p>");
  const std::string loaded = w.Body();
  auto pause = [&] {
    for (int tick = 0; tick < 10; ++tick) w.Send(WM_TIMER, w.view.timerId);
  };
  pause();
  w.Key(Qt::Key_End);
  w.Type("a");
  pause();
  w.Type("b");
  w.Key(Qt::Key_Down);
  w.Key(Qt::Key_End);
  pause();
  w.Type("x");
  pause();
  w.Type("\r");
  EXPECT_EQ(w.Body(), "<p>oneab</p><p>twox</p><p>&#160;</p>");
  EXPECT_EQ(w.control.contentChanges, 1);
  for (const std::string& state : {std::string("<p>oneab</p><p>twox</p>"),
                                   std::string("<p>oneab</p><p>two</p>"), loaded}) {
    w.Send(WM_COMMAND, 32814);
    EXPECT_EQ(w.Body(), state);
  }
}

TEST(EditingWindowKeys, AClickIntoAnotherElementBetweenTypingKeepsEveryStep) {
  EditingWindow w(400, 300, "<p>one</p><p>two</p>");
  w.Key(Qt::Key_End);
  w.Type("abc");
  // A press in the second paragraph, then typing there.
  Element* second = w.view.document.root->lastChild->firstChild;
  POINT at{};
  second->GetCaretPos(at, 3);
  w.Click(POINT{at.x - w.view.document.scrollPos.x, at.y - 4});
  w.Type("x");
  w.Send(WM_COMMAND, 32814);
  EXPECT_EQ(w.Body(), "<p>oneabc</p><p>two</p>");
}

TEST(EditingWindowKeys, TabInACellGoesToTheNextCell) {
  EditingWindow w(400, 300, "<table><tr><td>a</td><td>b</td></tr></table>");
  w.Key(Qt::Key_Tab);
  EXPECT_EQ(CaretText(w).find('b'), 1u) << CaretText(w);
  w.Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(CaretText(w).find('a'), 1u) << CaretText(w);
  EXPECT_EQ(w.Body(), "<table><tr><td>a</td><td>b</td></tr></table>");
}

TEST(EditingWindowKeys, EnterInTheEmptyLastItemOfANestedListTakesItOut) {
  EditingWindow w(400, 300, "<ul><li>a<ul><li>b</li><li></li></ul></li></ul>");
  // The caret into the empty item.
  Element* root = w.view.document.root;
  Element* li = nullptr;
  for (Element* e = root; e; e = NextInSubtree(e, root))
    if (e->tagCode == tag_code::kLi && e->prevSibling) li = e;
  ASSERT_TRUE(li);
  ASSERT_TRUE(li->firstChild);
  w.view.document.cursorElement = li->firstChild;
  li->firstChild->caretOffset = 0;
  w.Key(Qt::Key_Return);
  EXPECT_EQ(w.Body().find("<li></li>"), std::string::npos) << w.Body();
  EXPECT_EQ(w.Body().rfind("<ul><li>a<ul><li>b</li></ul></li></ul>", 0), 0u) << w.Body();
}

TEST(EditingWindowKeys, ShiftEnterBreaksTheLine) {
  EditingWindow w(400, 300, "<p>abcd</p>");
  w.Key(Qt::Key_Right);
  w.Key(Qt::Key_Right);
  w.Key(Qt::Key_Return, Qt::ShiftModifier);
  w.Type("x");
  EXPECT_EQ(w.Body(), "<p>ab<br />xcd</p>");
}

TEST(EditingWindowKeys, DeleteAndBackspaceTakeABlankParagraphAway) {
  {
    EditingWindow w(400, 300, "<p>a</p><p></p><p>b</p>");
    w.view.document.cursorElement = w.view.document.root->firstChild->nextSibling->firstChild;
    w.Key(Qt::Key_Delete);
    EXPECT_EQ(w.Body(), "<p>a</p><p>b</p>");
    EXPECT_EQ(CaretText(w), "|b");
  }
  {
    EditingWindow w(400, 300, "<p>a</p><p></p><p>b</p>");
    w.view.document.cursorElement = w.view.document.root->lastChild->firstChild;
    w.Key(Qt::Key_Backspace);
    EXPECT_EQ(w.Body(), "<p>a</p><p>b</p>");
    EXPECT_EQ(CaretText(w), "|b");
  }
}

TEST(EditingWindowKeys, DeleteInABlankParagraphWhoseNextPlaceIsInsideItKeepsTheCaretLive) {
  EditingWindow w(400, 300, "<p>a</p><p></p><p>b</p>");
  // A blank paragraph of two empty runs: the next caret place lies in the paragraph itself.
  Element* blank = w.view.document.root->firstChild->nextSibling;
  Element* second = CreateElement("", blank->creationContext, blank->root, blank->owner);
  blank->AppendChild(second);
  w.view.document.cursorElement = blank->firstChild;
  blank->firstChild->caretOffset = 0;
  w.Key(Qt::Key_Delete);
  w.view.document.Refresh();  // the deferred deletions run
  EXPECT_TRUE(w.view.document.CaretInTree());
  w.Type("z");
  EXPECT_NE(w.Body().find('z'), std::string::npos);
}

TEST(EditingWindowKeys, UndoPlacesTheCaretByItsPointWhateverTheCursorWasShowing) {
  EditingWindow w(400, 300, "<p><img src='none.png' width='200' height='100'/>text</p>");
  w.Key(Qt::Key_End);
  w.Type("s");
  // A resize cursor left standing must not make the undo's caret placement a handle grab.
  w.view.document.hoverCursorKind = 6;
  w.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(w.view.document.resizeState[0], 0);
  EXPECT_EQ(w.view.document.hoverCursorKind, 0);
  EXPECT_FALSE(w.view.document.selectionActive);
  EXPECT_EQ(w.Body(), "<p><img alt=\"\" height=\"100\" src=\"none.png\" width=\"200\" />text</p>");
}

TEST(EditingWindowKeys, TheSpellCheckersReplacementTakesTheSelectedCharacters) {
  EditingWindow w(400, 300, "<p>a wrnog word</p>");
  Element* run = w.view.document.root->firstChild->firstChild;
  run->selected = TRUE;
  run->selectionStart = 2;
  run->selectionEnd = 7;
  w.view.document.selectionActive = TRUE;
  EXPECT_EQ(w.view.ReplaceSelectedText("wrong", TRUE), 1);
  EXPECT_EQ(w.Body(), "<p>a wrong word</p>");
  EXPECT_EQ(CaretText(w), "a wrong| word");
  // Without a selected run nothing changes.
  EXPECT_EQ(w.view.ReplaceSelectedText("x", TRUE), 1);
  EXPECT_EQ(w.Body(), "<p>a wrong word</p>");
}
