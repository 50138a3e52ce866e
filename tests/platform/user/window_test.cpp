/*
 * Checks the life of a window from creation to destruction, with its messages, styles, text,
 * geometry and the link between handles and CWnd objects. Most tests build a frame with a child,
 * act on them, and read the logged messages or the window's state. Handles are copied before
 * destruction because m_hWnd is cleared by it, and the copies then show that the window is dead.
 * Posted messages and timers are delivered only while the test pumps the event loop. The last
 * tests cover an object that deletes itself and a Qt widget that belongs to its host.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include <QWidget>

#include "platform/user/wnd.h"
#include "tests/support/window_input.h"

namespace {

// A top-level frame with a child, the shape of the control and its editing window.
struct Frame {
  // Declared before the child, so the child object is destroyed first.
  LoggingWnd top;
  LoggingWnd child;
  // The logs are left as creation filled them. A test that counts later messages has to call Clear
  // first.
  Frame(DWORD childStyle = WS_VISIBLE, DWORD childExStyle = 0) {
    top.CreateEx(0, nullptr, "frame", WS_OVERLAPPED | WS_VISIBLE, CRect(100, 100, 500, 400),
                 nullptr, 0);
    child.CreateEx(childExStyle, nullptr, "child", WS_CHILD | childStyle, CRect(10, 20, 210, 170),
                   &top, 2008);
  }
};

// Writes its name into a list shared by several windows, which gives one order across all of them.
// The list is not owned and must outlive the windows, since destroying them writes to it.
class CountDestroys : public LoggingWnd {
 public:
  explicit CountDestroys(std::vector<std::string>* order, std::string name)
      : order_(order), name_(std::move(name)) {}
  void OnDestroy() override { order_->push_back(name_ + " destroy"); }
  void PostNcDestroy() override { order_->push_back(name_ + " gone"); }

 private:
  std::vector<std::string>* order_;
  std::string name_;
};

// Compares first occurrences. If either message is absent the answer is false, so a missing
// message fails the check as well as a wrong order.
bool Before(const std::vector<UINT>& seen, UINT first, UINT second) {
  auto a = std::find(seen.begin(), seen.end(), first);
  auto b = std::find(seen.begin(), seen.end(), second);
  return a != seen.end() && b != seen.end() && a < b;
}

}  // namespace

TEST(Window, CreationSendsCreateThenSizeAndKeepsStylesIdAndText) {
  Frame f;
  ASSERT_TRUE(IsWindow(f.child.m_hWnd));
  std::vector<UINT> seen = f.child.Messages();
  EXPECT_TRUE(Before(seen, WM_CREATE, WM_SIZE));
  EXPECT_TRUE(Before(seen, WM_SIZE, WM_SHOWWINDOW));
  // WM_SIZE packs the client width into the low word and the height into the high word: 210 - 10 =
  // 200 and 170 - 20 = 150.
  auto size = f.child.Of(WM_SIZE).front();
  EXPECT_EQ(LOWORD(size.lp), 200);
  EXPECT_EQ(HIWORD(size.lp), 150);
  EXPECT_EQ(f.child.GetDlgCtrlID(), 2008);
  EXPECT_EQ(f.top.GetDlgItem(2008), &f.child);
  EXPECT_EQ(f.child.GetParent(), &f.top);
  EXPECT_EQ(f.child.GetWindowText(), "child");
  EXPECT_EQ(f.child.GetStyle() & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
  // Client coordinates of the child start at its place in the frame's client area.
  POINT p{0, 0};
  f.child.ClientToScreen(&p);
  POINT q{10, 20};
  f.top.ClientToScreen(&q);
  EXPECT_EQ(p.x, q.x);
  EXPECT_EQ(p.y, q.y);
}

TEST(Window, CreateAnsweringMinusOneFailsAndLeavesNoWindow) {
  struct Refuses : CWnd {
    // Answering -1 to WM_CREATE cancels the creation.
    int OnCreate(LPCREATESTRUCT) override { return -1; }
  } refuses;
  Frame f;
  EXPECT_FALSE(refuses.Create(nullptr, "x", WS_VISIBLE, CRect(0, 0, 10, 10), &f.top, 5));
  EXPECT_EQ(refuses.m_hWnd, nullptr);
  // The parent must not keep an entry for the failed child.
  EXPECT_EQ(f.top.GetDlgItem(5), nullptr);
  // A child needs a parent.
  CWnd orphan;
  EXPECT_FALSE(orphan.Create(nullptr, "x", WS_CHILD, CRect(0, 0, 10, 10), nullptr, 1));
}

// The caller asks for WS_BORDER, but the hook overwrites the styles before the window exists. The
// exact comparison shows that they replace the caller's and are not merged with them.
TEST(Window, PreCreateWindowDecidesTheStyles) {
  struct Forces : CWnd {
    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
      cs.style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL;
      return TRUE;
    }
  } forced;
  Frame f;
  ASSERT_TRUE(forced.Create(nullptr, "x", WS_BORDER, CRect(0, 0, 100, 100), &f.top, 7));
  EXPECT_EQ(forced.GetStyle(), WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
}

TEST(Window, VisibilityFollowsTheParentChainAndShowWindowAnswersThePreviousState) {
  // The child starts hidden, under a visible frame.
  Frame f(0);
  EXPECT_FALSE(f.child.IsWindowVisible());
  EXPECT_FALSE(f.child.ShowWindow(SW_SHOW));
  EXPECT_TRUE(f.child.IsWindowVisible());
  f.top.ShowWindow(SW_HIDE);
  EXPECT_FALSE(f.child.IsWindowVisible());
  // Hiding the parent makes the child invisible but leaves the child's own style bit set.
  EXPECT_TRUE(f.child.GetStyle() & WS_VISIBLE);
  f.child.Clear();
  // The answer follows that bit, not what can be seen: it is TRUE although the hidden parent still
  // hides the child.
  EXPECT_TRUE(f.child.ShowWindow(SW_SHOW));  // no change: no message
  EXPECT_TRUE(f.child.Of(WM_SHOWWINDOW).empty());
}

TEST(Window, DestroyingRunsParentFirstThenChildrenAndKillsEveryHandle) {
  // Declared before the windows, because they keep a pointer to it.
  std::vector<std::string> order;
  CountDestroys top(&order, "top");
  CountDestroys child(&order, "child");
  CountDestroys popup(&order, "popup");
  top.CreateEx(0, nullptr, "t", WS_OVERLAPPED, CRect(0, 0, 100, 100), nullptr, 0);
  child.Create(nullptr, "c", WS_VISIBLE, CRect(0, 0, 10, 10), &top, 1);
  // A popup is not a child inside the frame but is owned by it, and must go down with it all the
  // same.
  popup.CreateEx(0, nullptr, "p", WS_POPUP, CRect(0, 0, 10, 10), &top, 0);
  HWND handles[] = {top.m_hWnd, child.m_hWnd, popup.m_hWnd};
  top.DestroyWindow();
  // Each window hears of its destruction before its children do, but its final call comes after
  // they are gone. The frame's "gone" is therefore last, and an object may delete itself there.
  EXPECT_EQ(order, (std::vector<std::string>{"top destroy", "child destroy", "child gone",
                                             "popup destroy", "popup gone", "top gone"}));
  for (HWND h : handles) {
    EXPECT_FALSE(IsWindow(h));
    // A dead handle is harmless to use: sending answers 0 and posting answers FALSE.
    EXPECT_EQ(SendMessage(h, WM_USER, 1, 2), 0);
    EXPECT_FALSE(PostMessage(h, WM_USER, 1, 2));
  }
  EXPECT_EQ(child.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandle(handles[1]), nullptr);
}

TEST(Window, PostedMessagesArriveFromTheEventLoopInPostingOrder) {
  Frame f;
  f.top.Clear();
  f.child.Clear();
  std::vector<std::pair<HWND, WPARAM>> arrived;
  // Notes which window got the message and with which number, then passes it on as usual.
  struct Recorder : LoggingWnd {
    std::vector<std::pair<HWND, WPARAM>>* out;
    LRESULT WindowProc(UINT m, WPARAM wp, LPARAM lp) override {
      if (m == WM_USER + 100) out->push_back({m_hWnd, wp});
      return LoggingWnd::WindowProc(m, wp, lp);
    }
  } a, b;
  a.out = b.out = &arrived;
  a.Create(nullptr, "a", WS_VISIBLE, CRect(0, 0, 5, 5), &f.top, 1);
  b.Create(nullptr, "b", WS_VISIBLE, CRect(0, 0, 5, 5), &f.top, 2);
  // Even numbers go to a and odd ones to b, so two windows share one posting order.
  for (WPARAM i = 0; i < 6; ++i) EXPECT_TRUE((i % 2 ? b : a).PostMessage(WM_USER + 100, i, 0));
  EXPECT_TRUE(arrived.empty());  // nothing before the loop runs
  HWND gone = b.m_hWnd;
  // Still waiting when b is destroyed, together with 1, 3 and 5. None of them may arrive, which
  // leaves 0, 2 and 4 for a.
  b.PostMessage(WM_USER + 100, 99, 0);
  b.DestroyWindow();
  PumpWaitingMessages();
  std::vector<std::pair<HWND, WPARAM>> expected;
  for (WPARAM i = 0; i < 6; ++i)
    if (i % 2 == 0) expected.push_back({a.m_hWnd, i});
  // b's messages were dropped with its window, a's came in order.
  EXPECT_EQ(arrived, expected);
  EXPECT_FALSE(IsWindow(gone));
}

namespace {
// The procedure that was replaced. A window procedure is a plain function with no object to keep
// it in, so it lives at namespace scope.
WNDPROC savedProc = nullptr;
// Answers one message itself and forwards the others. Without the forwarding, the object's
// handlers would no longer be reached.
LRESULT WantsAllKeys(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
  return CallWindowProc(savedProc, window, message, wp, lp);
}
}  // namespace

TEST(Window, SubclassingThroughTheWindowProcedureKeepsTheObjectsHandlers) {
  Frame f;
  // SetWindowLongPtr answers the previous procedure, which the new one needs for forwarding.
  savedProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(f.child.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WantsAllKeys)));
  ASSERT_NE(savedProc, nullptr);
  EXPECT_EQ(SendMessage(f.child.m_hWnd, WM_GETDLGCODE), static_cast<LRESULT>(DLGC_WANTALLKEYS));
  f.child.Clear();
  SendMessage(f.child.m_hWnd, WM_USER + 7, 3, 4);
  ASSERT_EQ(f.child.Of(WM_USER + 7).size(), 1u);  // the object still sees the rest
  EXPECT_EQ(GetWindowLongPtr(f.child.m_hWnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&WantsAllKeys));
  // Destruction runs through the replaced procedure too, and must still detach the object.
  f.child.DestroyWindow();
  EXPECT_EQ(f.child.m_hWnd, nullptr);
}

TEST(Window, TextIsUtf8AndACallersBufferNeverSplitsACharacter) {
  Frame f;
  f.child.SetWindowText("caf\xC3\xA9");
  // The length counts bytes, not characters: three letters and two bytes for the last one.
  EXPECT_EQ(f.child.GetWindowTextLength(), 5);
  // Room for four bytes and the terminator. Four bytes would end in the middle of the two-byte
  // character, so only three are copied.
  char buffer[5];
  EXPECT_EQ(GetWindowText(f.child.m_hWnd, buffer, sizeof buffer), 3);
  EXPECT_STREQ(buffer, "caf");
  EXPECT_EQ(f.child.GetWindowText(), "caf\xC3\xA9");
  f.top.SetWindowText("Title");
  EXPECT_EQ(WidgetOf(f.top.m_hWnd)->windowTitle().toStdString(), "Title");
}

TEST(Window, FromHandleGivesOneWrapperForAWindowWithoutAnObject) {
  Frame f;
  // Made through the plain API, so no CWnd object belongs to it.
  HWND plain = CreateWindowEx(0, nullptr, "plain", WS_CHILD, 0, 0, 5, 5, f.top.m_hWnd, 9);
  CWnd* wrapper = CWnd::FromHandle(plain);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(wrapper, CWnd::FromHandle(plain));
  // The wrapper stands in for a missing object and does not count as a permanent one.
  EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
  EXPECT_EQ(f.top.GetDlgItem(9), wrapper);
  LoggingWnd attached;
  ASSERT_TRUE(attached.SubclassWindow(plain));
  // From here on the handle leads to the attached object instead of the wrapper.
  EXPECT_EQ(CWnd::FromHandle(plain), &attached);
  attached.SendMessage(WM_USER, 0, 0);
  EXPECT_EQ(attached.Of(WM_USER).size(), 1u);
  // Detaching gives the handle back and leaves the window alive, so it has to be destroyed
  // separately.
  EXPECT_EQ(attached.UnsubclassWindow(), plain);
  EXPECT_TRUE(IsWindow(plain));
  DestroyWindow(plain);
}

TEST(Window, MovingAChildResizesItsClientAreaAndSendsSize) {
  Frame f(WS_VISIBLE, WS_EX_CLIENTEDGE);
  RECT client;
  f.child.GetClientRect(&client);
  EXPECT_EQ(client.right, 196);  // the client edge takes 2 pixels a side
  EXPECT_EQ(client.bottom, 146);
  f.child.Clear();
  f.child.MoveWindow(0, 0, 60, 40);
  ASSERT_EQ(f.child.Of(WM_SIZE).size(), 1u);
  // 60 wide less 2 pixels of edge on each side. WM_SIZE reports the client area, not the window.
  EXPECT_EQ(LOWORD(f.child.Of(WM_SIZE)[0].lp), 56);
  RECT window;
  f.child.GetWindowRect(&window);
  POINT origin{0, 0};
  f.top.ClientToScreen(&origin);
  // A child is moved in its parent's client coordinates, so (0, 0) lands on the screen position of
  // the frame's client origin.
  EXPECT_EQ(window.left, origin.x);
  EXPECT_EQ(window.right - window.left, 60);
  f.child.Clear();
  f.child.SetWindowPos(nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);  // same size: no WM_SIZE
  EXPECT_TRUE(f.child.Of(WM_SIZE).empty());
}

TEST(Window, CenterWindowUsesWholePixelHalves) {
  LoggingWnd parent, box;
  parent.CreateEx(0, nullptr, "p", WS_POPUP | WS_VISIBLE, CRect(101, 51, 402, 252), nullptr, 0);
  box.CreateEx(0, nullptr, "b", WS_POPUP, CRect(0, 0, 51, 31), &parent, 0);
  box.CenterWindow();
  RECT r;
  box.GetWindowRect(&r);
  // The parent is 301 by 201 and the box 51 by 31. Each half is rounded down: 101 + 150 - 25 = 226
  // and 51 + 100 - 15 = 136.
  EXPECT_EQ(r.left, 101 + 301 / 2 - 51 / 2);
  EXPECT_EQ(r.top, 51 + 201 / 2 - 31 / 2);
}

namespace {

// A window that owns itself and deletes itself once its window is gone. Its storage is never
// given back: deleting fills it with a mark, so any later write to the object shows.
class SelfOwnedWnd : public CWnd {
 public:
  static constexpr unsigned char kFreed = 0xA5;
  // Hands out the same static block each time, so only one object may exist at once.
  static void* operator new(std::size_t size) {
    EXPECT_LE(size, sizeof storage);
    return storage;
  }
  // Runs after the destructor and overwrites the object's whole size with the mark.
  static void operator delete(void* p, std::size_t size) { std::memset(p, kFreed, size); }
  // Looks only at the bytes of the object. The rest of the block is not marked by delete.
  static bool StorageUntouchedSinceDelete() {
    return std::all_of(std::begin(storage), std::begin(storage) + sizeof(SelfOwnedWnd),
                       [](unsigned char c) { return c == kFreed; });
  }

  bool destroyOnTimer = false;
  bool destroyOnCommand = false;

 protected:
  void OnTimer(UINT_PTR) override {
    // The object may be gone when this call returns, so no member may be touched after it. The
    // same holds in OnCommand, where returning a constant is all that follows.
    if (destroyOnTimer) DestroyWindow();
  }
  BOOL OnCommand(WPARAM, LPARAM) override {
    if (destroyOnCommand) DestroyWindow();
    return FALSE;  // not handled: the default procedure would run next
  }
  void PostNcDestroy() override { delete this; }

 private:
  // Aligned for any ordinary type, as a block returned by operator new has to be. Being static, it
  // can still be read after the object is deleted.
  alignas(std::max_align_t) static inline unsigned char storage[512];
};

}  // namespace

TEST(Window, NothingTouchesAnObjectThatDeletedItselfInPostNcDestroy) {
  struct Case {
    const char* name;
    // Starts the closing. It may finish at once or only later, from the event loop.
    std::function<void(SelfOwnedWnd&)> close;
  };
  const Case cases[] = {
      {"WM_CLOSE sent", [](SelfOwnedWnd& w) { w.SendMessage(WM_CLOSE); }},
      {"WM_CLOSE posted", [](SelfOwnedWnd& w) { w.PostMessage(WM_CLOSE); }},
      {"DestroyWindow from OnTimer",
       [](SelfOwnedWnd& w) {
         w.destroyOnTimer = true;
         w.SetTimer(1, 10);
       }},
      {"DestroyWindow from an unhandled command",
       [](SelfOwnedWnd& w) {
         w.destroyOnCommand = true;
         w.SendMessage(WM_COMMAND, 5);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* window = new SelfOwnedWnd;
    ASSERT_TRUE(window->CreateEx(0, nullptr, "self", WS_OVERLAPPED, CRect(0, 0, 50, 50), nullptr, 0));
    // Kept apart because the object may no longer exist after the next line.
    HWND handle = window->m_hWnd;
    c.close(*window);
    // A window closed by a sent message is already gone and skips the loop. The posted and timer
    // cases need it, and 200 turns of at least 2 ms give them about 400 ms or more.
    for (int turn = 0; turn < 200 && IsWindow(handle); ++turn) {
      PumpWaitingMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_TRUE(SelfOwnedWnd::StorageUntouchedSinceDelete());
  }
}

TEST(Window, AHostsOwnWidgetHoldsWindowsAndStaysTheHosts) {
  // On the heap, because the test deletes it itself at the end.
  auto* host = new QWidget;
  host->resize(400, 300);
  host->show();
  HWND frame = AttachHostWidget(host);
  ASSERT_NE(frame, nullptr);
  // Attaching the same widget twice gives the same window, not a second one.
  EXPECT_EQ(AttachHostWidget(host), frame);
  EXPECT_EQ(GetParent(frame), nullptr);
  LoggingWnd control;
  ASSERT_TRUE(control.CreateEx(0, nullptr, "control", WS_CHILD | WS_VISIBLE, CRect(5, 6, 205, 106),
                               CWnd::FromHandle(frame), 0));
  EXPECT_EQ(GetParent(control.m_hWnd), frame);
  EXPECT_EQ(WidgetOf(control.m_hWnd)->parentWidget(), host);
  // The window was given by its corners, while QRect takes a width and a height: 205 - 5 = 200 and
  // 106 - 6 = 100.
  EXPECT_EQ(WidgetOf(control.m_hWnd)->geometry(), QRect(5, 6, 200, 100));
  RECT client;
  GetClientRect(frame, &client);
  EXPECT_EQ(client.right, 400);
  // Destroying the window leaves the widget; the widget going takes its windows along.
  EXPECT_TRUE(DestroyWindow(frame));
  EXPECT_FALSE(IsWindow(control.m_hWnd));
  EXPECT_TRUE(host->isVisible());
  // The widget outlived its window, so it can be attached again.
  frame = AttachHostWidget(host);
  HWND inside = CreateWindowEx(0, nullptr, "inside", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, frame, 0);
  ASSERT_TRUE(IsWindow(inside));
  // The other direction: deleting the widget must end the frame window and the window inside it.
  delete host;
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_FALSE(IsWindow(inside));
}
