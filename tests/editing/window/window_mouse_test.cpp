// The mouse as the window receives it: presses placing the caret, double and triple clicks,
// drags, object and cell selection, the resize handles with their size tip, the drag's
// auto-scroll, and messages that find their elements gone.
#include <gtest/gtest.h>

#include <string>

#include "foundation/dialogs/tooltip_wnd.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"
#include "platform/system/clock.h"
#include "platform/user/cursors.h"
#include "platform/user/keyboard.h"
#include "tests/support/editing_window.h"

namespace {

LPARAM At(POINT p) {
  return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(p.x)),
                    static_cast<WORD>(static_cast<SHORT>(p.y)));
}

Element* First(EditingWindow& w, LONG code, int skip = 0) {
  Element* root = w.view.document.root;
  for (Element* e = root; e; e = NextInSubtree(e, root))
    if (e->tagCode == code && skip-- == 0) return e;
  return nullptr;
}

// The client point in the middle of a run's character (offset from 0), on its line.
POINT OnCharacter(EditingWindow& w, Element* run, LONG offset) {
  POINT left{}, right{};
  run->GetCaretPos(left, offset);
  run->GetCaretPos(right, offset + 1);
  const POINT scroll = w.view.document.scrollPos;
  return POINT{(left.x + right.x) / 2 - scroll.x, left.y - 4 - scroll.y};
}

// The client rectangle of an element.
RECT ClientRectOf(EditingWindow& w, Element* e) {
  RECT r = e->box;
  e->ToAbsoluteRect(r);
  OffsetRect(&r, -w.view.document.scrollPos.x, -w.view.document.scrollPos.y);
  return r;
}

void Press(EditingWindow& w, POINT p, UINT flags = MK_LBUTTON) { w.Send(WM_LBUTTONDOWN, flags, At(p)); }
void Release(EditingWindow& w, POINT p) { w.Send(WM_LBUTTONUP, 0, At(p)); }
void Move(EditingWindow& w, POINT p, UINT flags = 0) { w.Send(WM_MOUSEMOVE, flags, At(p)); }
void DoubleClick(EditingWindow& w, POINT p) {
  Press(w, p);
  Release(w, p);
  w.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, At(p));
  Release(w, p);
}

std::string Selected(Element* run) {
  if (!run->selected) return "";
  const std::string text = run->text.GetBuffer();
  return text.substr(static_cast<size_t>(run->selectionStart),
                     static_cast<size_t>(run->selectionEnd - run->selectionStart));
}

struct FakeTicks {
  DWORD now = 100000;
  FakeTicks() { SetTickCountSource([this] { return now; }); }
  ~FakeTicks() { SetTickCountSource(nullptr); }
};

}  // namespace

TEST(EditingWindowMouse, APressPutsTheCaretAtTheCharacterAndTakesTheFocus) {
  EditingWindow w(400, 300, "<p>abcdef</p>");
  Element* run = First(w, tag_code::kText);
  POINT left{};
  run->GetCaretPos(left, 3);
  Press(w, POINT{left.x - 1, left.y - 4});
  Release(w, POINT{left.x - 1, left.y - 4});
  EXPECT_EQ(w.view.document.cursorElement, run);
  EXPECT_EQ(run->caretOffset, 3);
  EXPECT_FALSE(w.view.document.selectionActive);
  EXPECT_FALSE(w.view.buttonDown);
}

TEST(EditingWindowMouse, ADoubleClickSelectsTheWordUnderIt) {
  struct Case {
    LONG offset;
    const char* word;
  } cases[] = {
      {1, "abc"},                   // inside a word
      {3, "d\xC3\xA9" "f"},         // on the blank: the word after it
      {9, "0x"},                    // a digit belongs to its word
      {10, "0x"},                   // the last word up to the last character
      {5, "d\xC3\xA9" "f"},         // an accented letter is a word character
  };
  for (const Case& c : cases) {
    EditingWindow w(400, 300, "<p>abc d\xC3\xA9" "f, 0x</p>");
    Element* run = First(w, tag_code::kText);
    DoubleClick(w, OnCharacter(w, run, c.offset));
    EXPECT_EQ(Selected(run), c.word) << c.offset;
    EXPECT_TRUE(w.view.document.selectionActive) << c.offset;
  }
}

TEST(EditingWindowMouse, APressWithinHalfASecondOfADoubleClickSelectsTheBlock) {
  for (DWORD delay : {499u, 500u}) {
    FakeTicks ticks;
    EditingWindow w(400, 300, "<p>one two three</p><p>other</p>");
    Element* run = First(w, tag_code::kText);
    const POINT p = OnCharacter(w, run, 5);
    DoubleClick(w, p);
    ASSERT_EQ(Selected(run), "two");
    ticks.now += delay;
    Press(w, p);
    Release(w, p);
    if (delay < 500) {
      EXPECT_EQ(Selected(run), "one two three");
      EXPECT_FALSE(First(w, tag_code::kText, 1)->selected);
    } else {
      EXPECT_FALSE(w.view.document.selectionActive);
      EXPECT_EQ(w.view.document.cursorElement, run);
    }
  }
}

TEST(EditingWindowMouse, ADragSelectsAndAClickInTheSelectionCollapsesIt) {
  EditingWindow w(400, 300, "<p>abcdefgh</p>");
  Element* run = First(w, tag_code::kText);
  POINT from{}, to{};
  run->GetCaretPos(from, 1);
  run->GetCaretPos(to, 5);
  Press(w, POINT{from.x, from.y - 4});
  Move(w, POINT{to.x, to.y - 4}, MK_LBUTTON);
  Release(w, POINT{to.x, to.y - 4});
  EXPECT_EQ(Selected(run), "bcde");
  // A click on the selection without moving puts the caret there.
  const POINT inside = OnCharacter(w, run, 2);
  Press(w, inside);
  Release(w, inside);
  EXPECT_FALSE(w.view.document.selectionActive);
  EXPECT_FALSE(run->selected);
  EXPECT_EQ(w.view.document.cursorElement, run);
}

TEST(EditingWindowMouse, APressOnAnImageSelectsItWithHandlesUnlessTheOptionsForbidThem) {
  for (DWORD options : {0u, 0x20u}) {
    EditingWindow w(400, 300);
    w.control.Options = options;
    w.Load("<p>x<img src='none.png' width='200' height='100'/>y</p>");
    Element* img = First(w, tag_code::kImg);
    const RECT r = ClientRectOf(w, img);
    const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    Press(w, middle);
    Release(w, middle);
    EXPECT_TRUE(img->selected) << options;
    EXPECT_TRUE(w.view.document.selectionActive) << options;
    EXPECT_FALSE(w.view.document.caretVisible) << options;
    EXPECT_EQ(img->Extra().resizingState, options ? 0 : 1) << options;
  }
}

TEST(EditingWindowMouse, TheBottomRightHandleKeepsTheImagesProportionsAndWritesItsSize) {
  EditingWindow w(400, 300, "<p><img src='none.png' width='200' height='100'/></p>");
  Element* img = First(w, tag_code::kImg);
  const RECT r = ClientRectOf(w, img);
  ASSERT_EQ(r.right - r.left, 200);
  ASSERT_EQ(r.bottom - r.top, 100);
  const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  Press(w, middle);
  Release(w, middle);
  // Over the bottom-right square the north-west cursor shows; a press grabs the handle.
  const POINT corner{r.right - 3, r.bottom - 3};
  Move(w, corner);
  EXPECT_EQ(w.view.document.hoverCursorKind, 6);
  EXPECT_EQ(CursorId(GetCursor()), IDC_SIZENWSE);
  Press(w, corner);
  EXPECT_EQ(w.view.document.resizeState[0], 4);
  Move(w, POINT{corner.x - 50, corner.y - 10}, MK_LBUTTON);
  ASSERT_TRUE(w.view.document.sizeTip);
  EXPECT_EQ(w.view.document.sizeTip->text, "150 X 75");
  Release(w, POINT{corner.x - 50, corner.y - 10});
  EXPECT_EQ(w.view.document.resizeState[0], 1);
  CString width, height;
  img->GetAttribute("width", width);
  img->GetAttribute("height", height);
  EXPECT_EQ(width, "150");
  EXPECT_EQ(height, "75");
  EXPECT_EQ(w.control.contentChanges, 1);
  EXPECT_EQ(w.Body(), "<p><img alt=\"\" height=\"75\" src=\"none.png\" width=\"150\" /></p>");
}

TEST(EditingWindowMouse, ATablesRightEdgeResizesItsWidthOnly) {
  EditingWindow w(400, 300,
                  "<p>a paragraph as wide as the view, long enough to wrap at its edge</p>"
                  "<table style='width:200px' height='50'><tr><td>a</td></tr></table>");
  Element* table = First(w, tag_code::kTable);
  const RECT r = ClientRectOf(w, table);
  const POINT edge{r.right - 2, (r.top + r.bottom) / 2};
  Move(w, edge);
  EXPECT_EQ(w.view.document.hoverCursorKind, 4);
  Press(w, edge);
  EXPECT_EQ(w.view.document.resizeState[0], 3);
  Move(w, POINT{edge.x + 40, edge.y + 20}, MK_LBUTTON);
  ASSERT_TRUE(w.view.document.sizeTip);
  const std::string tip = w.view.document.sizeTip->text.str();
  EXPECT_EQ(tip.substr(tip.size() - 3), " px") << tip;
  Release(w, POINT{edge.x + 40, edge.y + 20});
  CString width, height;
  EXPECT_TRUE(table->GetAttribute("width", width));
  EXPECT_EQ(std::to_string(r.right - r.left + 40 + table->Style().cellSpacing), width.str());
  table->GetAttribute("height", height);
  EXPECT_EQ(height, "50");
  EXPECT_EQ(table->Extra().resizingState, 0);
}

TEST(EditingWindowMouse, CtrlClickTogglesCellsOfOneTable) {
  // The tables are wider than their text, so the middle of a cell is the cell's own room.
  EditingWindow w(400, 300,
                  "<table width=\"300\"><tr><td>a</td><td>b</td></tr></table>"
                  "<table width=\"300\"><tr><td>c</td></tr></table>");
  Element* a = First(w, tag_code::kTd, 0);
  Element* b = First(w, tag_code::kTd, 1);
  Element* c = First(w, tag_code::kTd, 2);
  auto ctrlClick = [&](Element* cell, UINT flags = MK_LBUTTON | MK_CONTROL) {
    const RECT r = ClientRectOf(w, cell);
    const POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // The press lands on the cell beside its text.
    Press(w, p, flags);
    Release(w, p);
  };
  ctrlClick(a);
  ctrlClick(b);
  EXPECT_TRUE(a->cellSelected);
  EXPECT_TRUE(b->cellSelected);
  EXPECT_EQ(w.view.document.cellSelectionCount, 2);
  ctrlClick(b);  // a second Ctrl+click takes the mark off
  EXPECT_FALSE(b->cellSelected);
  EXPECT_EQ(w.view.document.cellSelectionCount, 1);
  ctrlClick(c);  // another table starts again
  EXPECT_FALSE(a->cellSelected);
  EXPECT_TRUE(c->cellSelected);
  EXPECT_EQ(w.view.document.cellSelectionCount, 1);
  // Shift is no Ctrl: a press with Shift (MK_SHIFT, 4) and no Ctrl drops the marks.
  ctrlClick(a, MK_LBUTTON | MK_SHIFT);
  EXPECT_FALSE(c->cellSelected);
  EXPECT_EQ(w.view.document.cellSelectionCount, 0);
}

TEST(EditingWindowMouse, ADragHeldBelowTheWindowScrollsALineEveryOtherTick) {
  std::string body;
  for (int i = 0; i < 40; ++i) body += "<p>line " + std::to_string(i) + "</p>";
  EditingWindow w(400, 300, body.c_str());
  Element* run = First(w, tag_code::kText);
  Press(w, OnCharacter(w, run, 1));
  w.Send(WM_MOUSELEAVE);
  ASSERT_TRUE(w.view.buttonDown);
  ASSERT_FALSE(w.view.mouseInside);
  POINT below{200, w.Client().bottom + 40};
  w.view.ClientToScreen(&below);
  SetCursorPos(below.x, below.y);
  BYTE saved[256], held[256];
  GetKeyboardState(saved);
  GetKeyboardState(held);
  held[VK_LBUTTON] = 0x80;
  SetKeyboardState(held);
  for (int tick = 0; tick < 4; ++tick) w.Send(WM_TIMER, w.view.timerId);
  EXPECT_EQ(w.ScrollPos(SB_VERT), 2);
  EXPECT_TRUE(w.view.document.selectionActive);  // the drag went on to the clamped point
  SetKeyboardState(saved);
  w.Send(WM_TIMER, w.view.timerId);
  w.Send(WM_TIMER, w.view.timerId);
  EXPECT_FALSE(w.view.buttonDown);  // the button is up: the drag is over
}

TEST(EditingWindowMouse, MessagesThatFindTheirElementsGoneOrNothingUnderThemDoNothing) {
  EditingWindow w(400, 300, "<p>abc</p><p>def</p>");
  Element* second = w.view.document.root->lastChild;
  const RECT r = ClientRectOf(w, second);
  Move(w, POINT{r.left + 2, r.top + 2});
  // The element under the mouse goes while the next messages are on their way.
  w.view.document.root->RemoveChild(second->GetID(), TRUE, FALSE);
  w.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, At(POINT{r.left + 2, r.top + 2}));
  Move(w, POINT{r.left + 3, r.top + 3});
  // Presses outside the document, far away and at negative points.
  for (POINT p : {POINT{-50, -50}, POINT{390, 290}, POINT{5000, 5000}, POINT{-32768, 32767}}) {
    Press(w, p);
    Move(w, POINT{p.x + 1, p.y + 1}, MK_LBUTTON);
    Release(w, p);
  }
  // The focus goes in the middle of a drag.
  Press(w, POINT{10, 10});
  w.Send(WM_KILLFOCUS);
  Move(w, POINT{60, 20}, MK_LBUTTON);
  Release(w, POINT{60, 20});
  EXPECT_EQ(w.Body(), "<p>abc</p>");
  EXPECT_TRUE(w.view.document.CaretInTree() || !w.view.document.cursorElement);
}
