/*
 * Feeds Qt key, mouse, leave and focus input to windows and checks the Win32-style messages that
 * come out, along with the state the global calls report. The tests build LoggingWnd windows, put
 * input in through the helpers of window_input.h, and then read the windows' logs with Of, which
 * picks out one message type. Logs grow until Clear, so a count covers everything since the last
 * Clear or since creation. Key state, capture, focus and the cursor are reached through global
 * calls rather than a window's log. Timers need the event loop, so that test pumps messages
 * itself.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include "platform/controls/common_controls.h"
#include "platform/user/cursors.h"
#include "platform/user/keyboard.h"
#include "platform/user/wnd.h"
#include "tests/support/window_input.h"

namespace {

// A frame with one child of 200 by 150. The child is declared after the top window, so C++
// destroys the child object first and its parent is still there at that moment.
struct Frame {
  LoggingWnd top;
  LoggingWnd child;
  explicit Frame(DWORD childExStyle = 0) {
    top.CreateEx(0, nullptr, "frame", WS_OVERLAPPED | WS_VISIBLE, CRect(100, 100, 500, 400),
                 nullptr, 0);
    child.CreateEx(childExStyle, nullptr, "child", WS_CHILD | WS_VISIBLE, CRect(10, 20, 210, 170),
                   &top, 2008);
    // Drops what creation logged, so a test counts only its own input. The top window's log is not
    // cleared and still holds its creation messages.
    child.Clear();
  }
};

// Records what GetKeyState answered while the message was handled.
struct KeyStateWnd : LoggingWnd {
  // One entry per character message, in order of arrival. The state has to be read inside the
  // handler: once PressKey returns, the release has been handled too and the answer may differ.
  std::vector<SHORT> ctrlAtChar;
  void OnChar(UINT, UINT, UINT) override { ctrlAtChar.push_back(GetKeyState(VK_CONTROL)); }
};

}  // namespace

// Each row is one press and release, with the key message, virtual key and characters it must
// give. All rows share one window.
TEST(WindowKeys, KeysBecomeVirtualKeyMessagesAndTypedCharacters) {
  struct Case {
    int qtKey;
    Qt::KeyboardModifiers mods;
    std::string text;
    // WM_KEYDOWN or WM_SYSKEYDOWN. It also decides which key-up message is expected below.
    UINT down;
    WPARAM vk;
    // Expected character codes. Empty means the key types nothing, even where Qt supplies text, as
    // it does for Delete with 0x7f.
    std::vector<WPARAM> chars;
  };
  // The less obvious rows: Ctrl+A types the control code 1, the exclamation mark reports the '1'
  // key but types '!', and Alt+Backspace types 8 although Qt gives no text. The two UTF-8 bytes C3
  // A9 must arrive as the single code 0xE9, not as two characters.
  const Case cases[] = {
      {Qt::Key_Left, Qt::NoModifier, "", WM_KEYDOWN, VK_LEFT, {}},
      {Qt::Key_Delete, Qt::NoModifier, "\x7f", WM_KEYDOWN, VK_DELETE, {}},
      {Qt::Key_A, Qt::NoModifier, "a", WM_KEYDOWN, 'A', {'a'}},
      {Qt::Key_A, Qt::ShiftModifier, "A", WM_KEYDOWN, 'A', {'A'}},
      {Qt::Key_A, Qt::ControlModifier, "\x01", WM_KEYDOWN, 'A', {1}},
      {Qt::Key_Return, Qt::NoModifier, "\r", WM_KEYDOWN, VK_RETURN, {13}},
      {Qt::Key_Backspace, Qt::NoModifier, "\b", WM_KEYDOWN, VK_BACK, {8}},
      {Qt::Key_F7, Qt::NoModifier, "", WM_KEYDOWN, VK_F7, {}},
      {Qt::Key_Exclam, Qt::ShiftModifier, "!", WM_KEYDOWN, '1', {'!'}},
      {Qt::Key_Backspace, Qt::AltModifier, "", WM_SYSKEYDOWN, VK_BACK, {8}},
      {Qt::Key_E, Qt::NoModifier, "\xC3\xA9", WM_KEYDOWN, 'E', {0xE9}},  // one code point
      {Qt::Key_Space, Qt::NoModifier, " ", WM_KEYDOWN, VK_SPACE, {' '}},
  };
  Frame f;
  for (const Case& c : cases) {
    // The window is reused, so without this the counts would include the rows before.
    f.child.Clear();
    PressKey(f.child.m_hWnd, c.qtKey, c.mods, c.text);
    std::vector<LoggedMessage> downs = f.child.Of(c.down);
    // An ASSERT, because the next line reads the first element. The key code is printed to tell
    // which row failed.
    ASSERT_EQ(downs.size(), 1u) << c.qtKey;
    EXPECT_EQ(downs[0].wp, c.vk) << c.qtKey;
    std::vector<WPARAM> chars;
    // Gathers both kinds of character message, so the Alt row is compared by its code, whichever
    // of the two carried it.
    for (UINT m : {WM_CHAR, WM_SYSCHAR})
      for (const auto& l : f.child.Of(m)) chars.push_back(l.wp);
    EXPECT_EQ(chars, c.chars) << c.qtKey;
    // A system key-down is paired with a system key-up, a plain one with a plain one.
    UINT up = c.down == WM_SYSKEYDOWN ? WM_SYSKEYUP : WM_KEYUP;
    EXPECT_EQ(f.child.Of(up).size(), 1u) << c.qtKey;
  }
}

// Presses B with and without Ctrl, then checks a key held between two events and a state written
// by hand.
TEST(WindowKeys, KeyStateIsTheStateOfTheMessageBeingHandled) {
  LoggingWnd top;
  top.CreateEx(0, nullptr, "t", WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0);
  KeyStateWnd w;
  w.Create(nullptr, "w", WS_VISIBLE, CRect(0, 0, 50, 50), &top, 1);
  PressKey(w.m_hWnd, Qt::Key_B, Qt::ControlModifier, "\x02");
  PressKey(w.m_hWnd, Qt::Key_B, Qt::NoModifier, "b");
  ASSERT_EQ(w.ctrlAtChar.size(), 2u);
  // GetKeyState marks a held key with the top bit of a SHORT, which makes the value negative. That
  // is why held is tested as below 0 and released as 0 or more.
  EXPECT_LT(w.ctrlAtChar[0], 0);
  EXPECT_GE(w.ctrlAtChar[1], 0);
  // A letter held down (the editing window asks for I, M and H).
  SendKeyEvent(w.m_hWnd, true, Qt::Key_M, Qt::NoModifier, "m");
  // Asked between the press and the release, outside any handler: the key must still count as
  // held.
  EXPECT_LT(GetKeyState('M'), 0);
  SendKeyEvent(w.m_hWnd, false, Qt::Key_M, Qt::NoModifier, "m");
  EXPECT_GE(GetKeyState('M'), 0);
  BYTE state[256] = {};
  // In the byte array the top bit, 0x80, means held. GetKeyState has to report it as a negative
  // value.
  state[VK_SHIFT] = 0x80;
  SetKeyboardState(state);
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  // Releases Shift again. SetKeyboardState is not bound to a window, so the key could otherwise
  // stay held for code that runs later.
  state[VK_SHIFT] = 0;
  SetKeyboardState(state);
}

TEST(WindowKeys, TabMovesTheFocusUnlessTheWindowWantsAllKeys) {
  // Answers WM_GETDLGCODE with a value that the test changes between two identical presses, so the
  // answer alone accounts for the different result.
  struct Greedy : LoggingWnd {
    UINT code = 0;
    UINT OnGetDlgCode() override { return code; }
  } w;
  LoggingWnd top;
  top.CreateEx(0, nullptr, "t", WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0);
  w.Create(nullptr, "w", WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 50, 50), &top, 1);
  PressKey(w.m_hWnd, Qt::Key_Tab, Qt::NoModifier, "\t");
  // With code 0 the Tab is used up as focus movement and the window gets no key message at all.
  EXPECT_TRUE(w.Of(WM_KEYDOWN).empty());
  w.code = DLGC_WANTALLKEYS;
  PressKey(w.m_hWnd, Qt::Key_Tab, Qt::NoModifier, "\t");
  ASSERT_EQ(w.Of(WM_KEYDOWN).size(), 1u);
  EXPECT_EQ(w.Of(WM_KEYDOWN)[0].wp, static_cast<WPARAM>(VK_TAB));
  EXPECT_EQ(w.Of(WM_CHAR).size(), 1u);
}

// A control window that takes Ctrl+B before any of its windows sees it.
struct RoutingWnd : LoggingWnd {
  // Every message offered, whether taken or not, in order.
  std::vector<std::pair<UINT, WPARAM>> offered;
  // Returning TRUE takes the message. GetKeyState must already reflect the key being offered here,
  // or Ctrl+B could not be recognised. Only the key-down matches, so the key-up of B is let
  // through.
  BOOL PreTranslateMessage(MSG* msg) override {
    offered.push_back({msg->message, msg->wParam});
    return msg->message == WM_KEYDOWN && msg->wParam == 'B' && GetKeyState(VK_CONTROL) < 0;
  }
};

// The child has no filter of its own, so whatever stops a key here is the parent's
// PreTranslateMessage.
TEST(WindowKeys, KeysAreOfferedUpThroughTheParentsBeforeTheWindowGetsThem) {
  RoutingWnd top;
  top.CreateEx(0, nullptr, "control", WS_OVERLAPPED | WS_VISIBLE, CRect(100, 100, 500, 400), nullptr, 0);
  LoggingWnd child;
  child.CreateEx(0, nullptr, "child", WS_CHILD | WS_VISIBLE, CRect(10, 20, 210, 170), &top, 2008);
  PressKey(child.m_hWnd, Qt::Key_B, Qt::ControlModifier, "\x02");
  EXPECT_TRUE(child.Of(WM_KEYDOWN).empty());  // taken: neither the key nor its character
  EXPECT_TRUE(child.Of(WM_CHAR).empty());
  PressKey(child.m_hWnd, Qt::Key_X, Qt::NoModifier, "x");
  EXPECT_EQ(child.Of(WM_CHAR).size(), 1u);
  // The whole list is compared: key-up is offered even after its key-down was taken, and no
  // character message is offered separately.
  EXPECT_EQ(top.offered, (std::vector<std::pair<UINT, WPARAM>>{
                             {WM_KEYDOWN, 'B'}, {WM_KEYUP, 'B'}, {WM_KEYDOWN, 'X'}, {WM_KEYUP, 'X'}}));
}

// The same filter above an Edit control, which is a Qt field that handles keys itself. A key the
// field ignores travels on to the parent widget, and must not be offered a second time on the way.
TEST(WindowKeys, AControlsKeysAreOfferedOnceEvenWhenItPassesThemOn) {
  InitCommonControls();
  RoutingWnd top;
  top.CreateEx(0, nullptr, "control", WS_OVERLAPPED | WS_VISIBLE, CRect(100, 100, 500, 400), nullptr, 0);
  HWND edit = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 200, 24, top.m_hWnd, 300);
  ASSERT_NE(edit, nullptr);
  SetFocus(edit);
  QWidget* field = WidgetOf(edit);
  ASSERT_EQ(QApplication::focusWidget(), field);
  PressKey(edit, Qt::Key_B, Qt::ControlModifier, "\x02");
  PressKey(edit, Qt::Key_A, Qt::NoModifier, "a");
  PressKey(edit, Qt::Key_F7, Qt::NoModifier);  // the field does not want it; Qt hands it to the parent
  // Only "a" may be in the field: Ctrl+B was taken before the field saw it, and F7 types nothing.
  char text[16] = {};
  GetWindowText(edit, text, sizeof text);
  EXPECT_STREQ(text, "a");
  // B was taken by the filter and A was used by the field, so F7 is the only key-down that reaches
  // the parent's own log.
  EXPECT_EQ(top.Of(WM_KEYDOWN).size(), 1u);  // the F7 the field passed on, once
  EXPECT_EQ(top.offered, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, 'B'}, {WM_KEYUP, 'B'}, {WM_KEYDOWN, 'A'},
                                                                {WM_KEYUP, 'A'}, {WM_KEYDOWN, VK_F7}, {WM_KEYUP, VK_F7}}));
}

// The child has a client edge, so coordinates measured from the window's outer corner would be off
// by the edge. The point (5, 7) must come back unchanged.
TEST(WindowMouse, ButtonsArriveInClientCoordinatesWithTheirFlags) {
  Frame f(WS_EX_CLIENTEDGE);
  SendMouse(f.child.m_hWnd, QEvent::MouseButtonPress, Qt::LeftButton, POINT{5, 7}, Qt::LeftButton,
            Qt::ShiftModifier | Qt::ControlModifier);
  ASSERT_EQ(f.child.Of(WM_LBUTTONDOWN).size(), 1u);
  LoggedMessage down = f.child.Of(WM_LBUTTONDOWN)[0];
  EXPECT_EQ(down.wp, static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT | MK_CONTROL));
  EXPECT_EQ(GET_X_LPARAM(down.lp), 5);
  EXPECT_EQ(GET_Y_LPARAM(down.lp), 7);
  // The window may set its cursor before each mouse message.
  std::vector<UINT> seen = f.child.Messages();
  // Guards the index below, which reads the entry just before the last one.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[seen.size() - 2], WM_SETCURSOR);
  SendMouse(f.child.m_hWnd, QEvent::MouseButtonRelease, Qt::LeftButton, POINT{5, 7}, Qt::NoButton);
  // The flags describe the buttons after the event. The released button is no longer among them,
  // so the value is 0.
  EXPECT_EQ(f.child.Of(WM_LBUTTONUP)[0].wp, 0u);
  SendMouse(f.child.m_hWnd, QEvent::MouseButtonDblClick, Qt::LeftButton, POINT{5, 7}, Qt::LeftButton);
  EXPECT_EQ(f.child.Of(WM_LBUTTONDBLCLK).size(), 1u);
}

TEST(WindowMouse, RightButtonUpAsksForTheContextMenuAtTheScreenPoint) {
  Frame f;
  Click(f.child.m_hWnd, POINT{30, 40}, Qt::RightButton);
  auto menus = f.child.Of(WM_CONTEXTMENU);
  ASSERT_FALSE(menus.empty());
  // WM_CONTEXTMENU carries screen coordinates while the click was given in client ones, so the
  // expected point is converted through the same window.
  POINT expected{30, 40};
  f.child.ClientToScreen(&expected);
  EXPECT_EQ(GET_X_LPARAM(menus[0].lp), expected.x);
  EXPECT_EQ(GET_Y_LPARAM(menus[0].lp), expected.y);
  EXPECT_EQ(reinterpret_cast<HWND>(menus[0].wp), f.child.m_hWnd);
  // A child that does not take it passes it on to its parent.
  EXPECT_EQ(f.top.Of(WM_CONTEXTMENU).size(), 1u);
}

// One request is good for one message. Three leave events are sent, one before the request and two
// after it, and only the second may produce WM_MOUSELEAVE.
TEST(WindowMouse, LeaveIsSentOnceForEachTrackingRequest) {
  Frame f;
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(WidgetOf(f.child.m_hWnd), &leave);
  EXPECT_TRUE(f.child.Of(WM_MOUSELEAVE).empty());
  TRACKMOUSEEVENT track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = f.child.m_hWnd;
  EXPECT_TRUE(TrackMouseEvent(&track));
  QApplication::sendEvent(WidgetOf(f.child.m_hWnd), &leave);
  QApplication::sendEvent(WidgetOf(f.child.m_hWnd), &leave);
  EXPECT_EQ(f.child.Of(WM_MOUSELEAVE).size(), 1u);
}

// SetCapture answers the previous holder, and the window losing the capture is told who gets it.
TEST(WindowMouse, CaptureMovesBetweenWindowsWithCaptureChanged) {
  Frame f;
  LoggingWnd other;
  other.Create(nullptr, "o", WS_VISIBLE, CRect(0, 0, 5, 5), &f.top, 3);
  EXPECT_EQ(f.child.SetCapture(), nullptr);
  EXPECT_EQ(CWnd::GetCapture(), &f.child);
  EXPECT_EQ(other.SetCapture(), &f.child);
  ASSERT_EQ(f.child.Of(WM_CAPTURECHANGED).size(), 1u);
  // The lParam of WM_CAPTURECHANGED names the window that takes over.
  EXPECT_EQ(reinterpret_cast<HWND>(f.child.Of(WM_CAPTURECHANGED)[0].lp), other.m_hWnd);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  // Releasing also notifies the loser, although no other window takes the capture.
  EXPECT_EQ(other.Of(WM_CAPTURECHANGED).size(), 1u);
}

TEST(WindowFocus, SetFocusTellsBothWindowsWhoTheOtherIs) {
  Frame f;
  LoggingWnd second;
  second.Create(nullptr, "s", WS_VISIBLE, CRect(0, 0, 5, 5), &f.top, 3);
  f.child.SetFocus();
  EXPECT_EQ(GetFocus(), f.child.m_hWnd);
  // Removes what gaining the focus logged, so only the handover to the second window is counted.
  f.child.Clear();
  EXPECT_EQ(second.SetFocus(), &f.child);
  EXPECT_EQ(GetFocus(), second.m_hWnd);
  ASSERT_EQ(f.child.Of(WM_KILLFOCUS).size(), 1u);
  // The wParam of WM_KILLFOCUS names the window that gains the focus; in WM_SETFOCUS it names the
  // one that lost it.
  EXPECT_EQ(reinterpret_cast<HWND>(f.child.Of(WM_KILLFOCUS)[0].wp), second.m_hWnd);
  ASSERT_EQ(second.Of(WM_SETFOCUS).size(), 1u);
  EXPECT_EQ(reinterpret_cast<HWND>(second.Of(WM_SETFOCUS)[0].wp), f.child.m_hWnd);
  // Clicking a plain child does not move the focus; only SetFocus does.
  Click(f.child.m_hWnd, POINT{1, 1});
  EXPECT_EQ(GetFocus(), second.m_hWnd);
}

TEST(WindowCursor, StandardCursorsAreSharedAndSetCursorAnswersThePreviousOne) {
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  HCURSOR beam = LoadCursor(nullptr, IDC_IBEAM);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow, LoadCursor(nullptr, IDC_ARROW));
  // An id that matches no standard cursor gives null rather than a default.
  EXPECT_EQ(LoadCursor(nullptr, 12345), nullptr);
  for (int id : {IDC_SIZEALL, IDC_SIZEWE, IDC_SIZENESW, IDC_SIZENWSE, IDC_SIZENS})
    EXPECT_EQ(CursorId(LoadCursor(nullptr, id)), id);
  SetCursor(arrow);
  EXPECT_EQ(SetCursor(beam), arrow);
  EXPECT_EQ(GetCursor(), beam);
  ASSERT_TRUE(SetCursorPos(123, 45));
  POINT p;
  ASSERT_TRUE(GetCursorPos(&p));
  EXPECT_EQ(p.x, 123);
  EXPECT_EQ(p.y, 45);
}

TEST(WindowTimers, TimersArriveByIdUntilKilled) {
  Frame f;
  // The answer is the id that was asked for, which is also what WM_TIMER carries in wParam.
  EXPECT_EQ(f.child.SetTimer(10, 10), 10u);
  EXPECT_EQ(f.child.SetTimer(11, 10), 11u);
  // The wait ends as soon as enough ticks have come, and after 5000 ms at the latest, so a timer
  // that does not fire fails the test instead of hanging it.
  QElapsedTimer clock;
  clock.start();
  // Both timers log into the same window, so ticks are told apart by id. The comparison adds 1 or
  // 0.
  auto count = [&](WPARAM id) {
    int n = 0;
    for (const auto& l : f.child.Of(WM_TIMER)) n += l.wp == id;
    return n;
  };
  while ((count(10) < 2 || count(11) < 1) && clock.elapsed() < 5000) PumpWaitingMessages();
  EXPECT_GE(count(10), 2);
  EXPECT_TRUE(f.child.KillTimer(10));
  // The second kill finds no such timer and says so.
  EXPECT_FALSE(f.child.KillTimer(10));
  // The 60 ms that follow are about six periods of 10 ms, time enough for a timer still running to
  // show itself.
  int before = count(10);
  clock.restart();
  while (clock.elapsed() < 60) PumpWaitingMessages();
  EXPECT_EQ(count(10), before);
  // A timer without a window is refused with 0.
  EXPECT_EQ(SetTimer(nullptr, 1, 10), 0u);
}
