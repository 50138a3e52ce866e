// A window widget's Qt events as the window's messages.
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWheelEvent>

#include "platform/user/internal/qt_keys.h"
#include "platform/user/internal/window_input.h"
#include "platform/user/internal/window_record.h"

void PaintWindowWidget(HWND window, QWidget* widget, QPaintEvent* event);

namespace {

// The window that last got a mouse message. It may be destroyed while it is still stored here, so
// readers go through MouseMessageWindow, which checks the handle.
HWND mouseWindow = nullptr;

// Each coordinate is cut to a signed 16-bit word, x in the low one, so points left of or above the
// origin survive: x = -5 travels as 0xFFFB and has to be read back as a signed value.
LPARAM PackPoint(int x, int y) {
  return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)), static_cast<WORD>(static_cast<SHORT>(y)));
}

UINT ButtonMessage(QEvent::Type type, Qt::MouseButton button) {
  int index = button == Qt::LeftButton ? 0 : button == Qt::RightButton ? 1 : button == Qt::MiddleButton ? 2 : -1;
  // Other buttons (back, forward) have no message here; the 0 makes DeliverMouse drop the event.
  if (index < 0) return 0;
  static const UINT down[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static const UINT up[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  static const UINT dbl[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
  switch (type) {
    case QEvent::MouseButtonPress: return down[index];
    case QEvent::MouseButtonRelease: return up[index];
    case QEvent::MouseButtonDblClick: return dbl[index];
    default: return 0;
  }
}

void DeliverMouse(HWND window, QMouseEvent* event) {
  UINT message = event->type() == QEvent::MouseMove ? WM_MOUSEMOVE
                                                    : ButtonMessage(event->type(), event->button());
  if (!message) return;
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return;
  RecordInputState(event->modifiers(), event->buttons());
  // Qt counts from the widget's corner, messages from the client area's: with a client origin of
  // (2, 2), a press at (20, 10) is sent as (18, 8).
  QPoint p = event->position().toPoint() - ClientOrigin(*record);
  mouseWindow = window;
  // The cursor question goes out before the mouse message and is skipped while a window holds the
  // capture, as on Windows. Its handler may destroy the window, so the record is not used after
  // this point.
  if (!GetCapture())
    SendMessage(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, message));
  SendMessage(window, message, MouseFlagsOf(event->buttons(), event->modifiers()),
              PackPoint(p.x(), p.y()));
}

// VK_PRIOR to VK_DOWN is one unbroken run of codes: page up, page down, end, home and the four
// arrows.
bool IsExtendedKey(int vk) {
  return (vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || vk == VK_DELETE ||
         vk == VK_DIVIDE || vk == VK_NUMLOCK;
}

// Builds the Windows key flags: repeat count 1, bit 24 extended key, bit 29 Alt held, bit 30 key
// was down before, bit 31 release. Releasing the left arrow without Alt sets bits 0, 24, 30 and
// 31, which is 0xC1000001. An auto-repeat sets bit 30 but keeps the count at 1, since every repeat
// is an event of its own.
LPARAM KeyParam(const QKeyEvent& event, int vk, bool up) {
  LPARAM lp = 1;
  if (IsExtendedKey(vk)) lp |= LPARAM(1) << 24;
  if (event.modifiers() & Qt::AltModifier) lp |= LPARAM(1) << 29;
  if (up || event.isAutoRepeat()) lp |= LPARAM(1) << 30;
  if (up) lp |= LPARAM(1) << 31;
  return lp;
}

// The Alt key counts by its own code, whatever the modifier flags of its event say; F10 counts
// without Alt, as on Windows.
bool IsSystemKey(const QKeyEvent& event, int vk) {
  return (event.modifiers() & Qt::AltModifier) || vk == VK_MENU || vk == VK_F10;
}

bool DeliverKey(HWND window, QKeyEvent* event) {
  int vk = VirtualKeyOf(*event);
  bool up = event->type() == QEvent::KeyRelease;
  RecordInputState(event->modifiers(), QGuiApplication::mouseButtons());
  RecordKey(vk, !up);
  bool system = IsSystemKey(*event, vk);
  LPARAM lp = KeyParam(*event, vk, up);
  if (up) {
    if (vk) SendMessage(window, system ? WM_SYSKEYUP : WM_KEYUP, static_cast<WPARAM>(vk), lp);
    return true;
  }
  // A key without a virtual key code sends no key message, but its characters still follow below.
  if (vk) SendMessage(window, system ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<WPARAM>(vk), lp);
  for (char32_t c : CharactersOf(*event, vk)) {
    // The key-down handler, or the one for an earlier character, may have destroyed the window.
    if (!IsWindow(window)) break;
    SendMessage(window, system ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(c), lp);
  }
  return true;
}

// Asks the window itself, so its WM_GETDLGCODE answer can differ from one Tab to the next.
bool WantsTab(HWND window, const QKeyEvent& event) {
  UINT code = static_cast<UINT>(SendMessage(window, WM_GETDLGCODE, VK_TAB, 0));
  return (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) != 0;
}

HWND WindowOfWidget(QWidget* widget) {
  WindowRecord* record = widget ? FindWindowRecord(widget) : nullptr;
  return record ? record->handle : nullptr;
}

// The window a widget belongs to: its own, or that of the nearest widget around it that has one.
HWND WindowAround(QWidget* widget) {
  // FindWindowRecord ends its own climb at a top-level widget. This loop goes on through that
  // widget's parent, so a popup without a record still leads to the window it was opened from.
  for (; widget; widget = widget->parentWidget())
    if (HWND window = WindowOfWidget(widget)) return window;
  return nullptr;
}

// Offers a key event to the windows' PreTranslateMessage, from the window of the widget that
// got it up through the parents; true when one took it.
bool PreTranslateKey(QWidget* receiver, QKeyEvent* event) {
  // A key that Qt hands on to the parent of a widget that did not want it was offered already,
  // at the widget that has the focus.
  QWidget* focus = QApplication::focusWidget();
  if (focus && focus != receiver && receiver->isAncestorOf(focus)) return false;
  HWND window = WindowAround(receiver);
  if (!window) return false;
  int vk = VirtualKeyOf(*event);
  if (!vk) return false;
  bool up = event->type() == QEvent::KeyRelease;
  RecordInputState(event->modifiers(), QGuiApplication::mouseButtons());
  RecordKey(vk, !up);
  bool system = IsSystemKey(*event, vk);
  MSG msg;
  msg.hwnd = window;
  msg.message = up ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
  msg.wParam = static_cast<WPARAM>(vk);
  msg.lParam = KeyParam(*event, vk, up);
  msg.time = static_cast<DWORD>(event->timestamp());
  QPoint cursor = QCursor::pos();
  msg.pt = POINT{cursor.x(), cursor.y()};
  // Marks the handlers below as running inside a delivery, since they are called directly and not
  // through DeliverWindowEvent.
  DeliveryScope scope;
  // GetParent answers the owner for a top-level window, so the climb goes on only from windows
  // with WS_CHILD: a key in a dialog is offered up to the dialog, not to the window that owns it.
  for (HWND at = window; at; at = (GetWindowLongPtr(at, GWL_STYLE) & WS_CHILD) ? GetParent(at) : nullptr) {
    CWnd* object = CWnd::FromHandlePermanent(at);
    if (object && object->PreTranslateMessage(&msg)) return true;
    if (!IsWindow(window)) return true;  // the window went while the key was offered
  }
  return false;
}

// Sees key events before the widget does. Answering true ends the event there, so neither the key
// message nor its characters are sent; false lets it go on to the widget.
class KeyPreTranslator : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && PreTranslateKey(widget, static_cast<QKeyEvent*>(event));
  }
};

}  // namespace

HWND MouseMessageWindow() { return IsWindow(mouseWindow) ? mouseWindow : nullptr; }

// Answers true when the event is used up and false when the widget's own Qt handling should go on.
// With translateKeys false, key presses and releases are left to the widget.
bool DeliverWindowEvent(HWND window, QWidget* widget, QEvent* event, bool translateKeys) {
  if (!FindWindowRecord(window)) {
    // The window is gone and its widget waits to be deleted: nothing reaches anyone.
    switch (event->type()) {
      case QEvent::Paint: case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick: case QEvent::MouseMove: case QEvent::Wheel:
      case QEvent::KeyPress: case QEvent::KeyRelease: case QEvent::Close:
        return true;
      default:
        return false;
    }
  }
  DeliveryScope scope;
  switch (event->type()) {
    case QEvent::Paint:
      PaintWindowWidget(window, widget, static_cast<QPaintEvent*>(event));
      return true;
    case QEvent::Resize:
      // The scroll bars and client area are laid out again first; the false below then lets Qt
      // finish the resize.
      if (WindowRecord* record = FindWindowRecord(window)) UpdateNonClientLayout(*record);
      return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      DeliverMouse(window, static_cast<QMouseEvent*>(event));
      return true;
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(event);
      RecordInputState(wheel->modifiers(), wheel->buttons());
      QPoint screen = wheel->globalPosition().toPoint();
      // A wheel notch is 120 in Qt as in Windows, so the value needs no scaling; -120 goes into
      // the high word as 0xFF88. The point sent with it is in screen coordinates, unlike that of
      // the other mouse messages.
      int delta = wheel->angleDelta().y();
      SendMessage(window, WM_MOUSEWHEEL,
                  MAKEWPARAM(static_cast<WORD>(MouseFlagsOf(wheel->buttons(), wheel->modifiers())),
                             static_cast<WORD>(static_cast<SHORT>(delta))),
                  PackPoint(screen.x(), screen.y()));
      return true;
    }
    case QEvent::Leave: {
      WindowRecord* record = FindWindowRecord(window);
      if (record && record->trackLeave) {
        // Cleared before the message goes out, so that a handler asking for tracking again keeps
        // its new request.
        record->trackLeave = false;
        SendMessage(window, WM_MOUSELEAVE);
      }
      return false;
    }
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (!translateKeys) return false;
      // Answering false for a Tab the window does not want leaves it to Qt, which moves the focus.
      if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !WantsTab(window, *key))
        return false;
      return DeliverKey(window, key);
    }
    case QEvent::KeyRelease:
      if (!translateKeys) return false;
      return DeliverKey(window, static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod: {
      auto* input = static_cast<QInputMethodEvent*>(event);
      const std::string commit = input->commitString().toStdString();
      // Only finished text is delivered; an event that merely changes the text being composed has
      // an empty commit string.
      if (!commit.empty()) DeliverInputMethodCommit(window, CString(commit.c_str()));
      return true;
    }
    case QEvent::ContextMenu: {
      // The mouse's context menu follows WM_RBUTTONUP (DefWindowProc); the keyboard's comes here.
      auto* menu = static_cast<QContextMenuEvent*>(event);
      if (menu->reason() == QContextMenuEvent::Keyboard)
        SendMessage(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), PackPoint(-1, -1));
      return true;
    }
    case QEvent::Close:
      // Ignoring the event keeps Qt from closing the widget by itself: the WM_CLOSE handler
      // decides. It comes before the send because that handler may destroy the window.
      event->ignore();
      SendMessage(window, WM_CLOSE);
      return true;
    default:
      return false;
  }
}

void PreTranslateKeysOf(QWidget* widget) {
  // One filter serves all widgets. It holds no state and is never deleted, so it outlives each
  // widget it is installed on.
  static KeyPreTranslator* translator = new KeyPreTranslator;
  if (!widget || widget->property("qn_pretranslated").toBool()) return;
  widget->setProperty("qn_pretranslated", true);
  widget->installEventFilter(translator);
  for (QWidget* inner : widget->findChildren<QWidget*>()) {
    if (WindowOfWidget(inner) || inner->property("qn_pretranslated").toBool()) continue;
    inner->setProperty("qn_pretranslated", true);
    inner->installEventFilter(translator);
  }
}

void WatchFocusChanges() {
  static QApplication* watched = nullptr;
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  // Calling this again for the same application does nothing; a second connection would send every
  // focus message twice.
  if (!app || app == watched) return;
  watched = app;
  QObject::connect(app, &QApplication::focusChanged, app, [](QWidget* old, QWidget* now) {
    // Moving between top-level windows, Qt takes the focus away first and gives it afterwards;
    // the window that gets it is still told which one lost it.
    static HWND lastLost = nullptr;
    HWND from = WindowOfWidget(old);
    HWND to = WindowOfWidget(now);
    // Inner widgets answer with their control's window, so a move between a combo box and its line
    // edit ends here without messages.
    if (from == to) return;
    DeliveryScope scope;
    if (from) {
      lastLost = from;
      SendMessage(from, WM_KILLFOCUS, reinterpret_cast<WPARAM>(to), 0);
    }
    // Going from window A to top-level window B, Qt reports A to none, then none to B. The first
    // call sends WM_KILLFOCUS to A and stores it; the second finds it here, so B gets WM_SETFOCUS
    // naming A. If A itself gets the focus back, or is gone by now, the message names no window.
    if (!from && lastLost != to && IsWindow(lastLost)) from = lastLost;
    // Checked again because the WM_KILLFOCUS handler may have destroyed this window.
    if (to && IsWindow(to)) SendMessage(to, WM_SETFOCUS, reinterpret_cast<WPARAM>(from), 0);
  });
}
