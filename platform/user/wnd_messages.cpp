// Sending, posting and the default handling of messages.
#include <QApplication>
#include <QEvent>
#include <cstring>

#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/user/cursors.h"
#include "platform/user/input_method.h"
#include "platform/user/internal/window_record.h"
#include "platform/user/window_dc.h"

LRESULT StandardWindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp);

namespace {

// The number comes from Qt's own register of event types, so no other registered event shares it
// and the cast in customEvent can rely on it.
const QEvent::Type kPostedMessage = static_cast<QEvent::Type>(QEvent::registerEventType());

// Holds the four arguments until delivery. A pointer passed in wp or lp is kept as a bare number,
// so what it points to must still exist when the message arrives.
struct PostedMessage : QEvent {
  PostedMessage(HWND w, UINT m, WPARAM p1, LPARAM p2)
      : QEvent(kPostedMessage), window(w), message(m), wp(p1), lp(p2) {}
  HWND window;
  UINT message;
  WPARAM wp;
  LPARAM lp;
};

// Every posted message goes to this one object, so the event loop delivers them in the order
// they were posted, whichever window they are for.
class PostedMessageReceiver : public QObject {
 protected:
  void customEvent(QEvent* event) override {
    if (event->type() != kPostedMessage) return;
    auto* posted = static_cast<PostedMessage*>(event);
    DeliveryScope scope;
    // The window may have been destroyed between posting and delivery; its message is then
    // dropped.
    if (IsWindow(posted->window))
      SendMessage(posted->window, posted->message, posted->wp, posted->lp);
  }
};

// Built on the first post, from whichever thread that comes, and kept for the life of the process.
// The application object must exist by then, which PostMessage checks first.
QObject* Receiver() {
  static QObject* receiver = [] {
    QObject* r = new PostedMessageReceiver;
    // Qt delivers an event on the thread its receiver lives in. Left on the first poster's thread,
    // the object would make SendMessage refuse each message.
    r->moveToThread(QCoreApplication::instance()->thread());
    return r;
  }();
  return receiver;
}

bool IsChildWindow(const WindowRecord& record) { return (record.style & WS_CHILD) != 0; }

// Copies text into a caller's buffer of size bytes without cutting a UTF-8 sequence.
int CopyText(const std::string& text, char* buffer, int size) {
  // Without room for even the terminator nothing is written.
  if (!buffer || size <= 0) return 0;
  // One byte is kept for the terminator, then the cut moves back to the start of a sequence. For
  // "aé" (61 C3 A9) and size 3, n starts at 2, finds the continuation byte A9 there and drops to
  // 1, so the result is "a".
  size_t n = text.size() < static_cast<size_t>(size - 1) ? text.size() : static_cast<size_t>(size - 1);
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
  return static_cast<int>(n);
}

}  // namespace

// Calls the window's procedure directly and returns its answer. An unknown window or a call from
// another thread gives 0, which looks the same as a procedure that answered 0. The procedure may
// destroy the window, so callers must look the record up again afterwards.
LRESULT SendMessage(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !OnApplicationThread()) return 0;
  // The procedure is read at each send, so one set through SetWindowLongPtr gets the very next
  // message.
  WNDPROC proc = record->proc ? record->proc : ::DefWindowProc;
  return proc(window, message, wp, lp);
}

// Queues the message and returns before it is handled. TRUE means only that it was queued: the
// window can still go away before delivery.
BOOL PostMessage(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  if (!window || !QCoreApplication::instance()) return FALSE;
  // From another thread the handle is checked when the message is delivered.
  if (OnApplicationThread() && !IsWindow(window)) return FALSE;
  // Qt takes ownership of the event and deletes it after delivery, so it has to come from the
  // heap.
  QCoreApplication::postEvent(Receiver(), new PostedMessage(window, message, wp, lp));
  return TRUE;
}

// Lets a replacement procedure hand a message to the one SetWindowLongPtr returned; SendMessage
// would lead back to the replacement and recurse.
LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wp, LPARAM lp) {
  return proc ? proc(window, message, wp, lp) : 0;
}

// Handlers run inside this call, so a caller must expect its windows to have changed or gone when
// it returns.
void PumpWaitingMessages() {
  if (!OnApplicationThread()) return;
  DeliveryScope scope;
  // Posted events go first, then whatever else is pending; without a wait flag processEvents
  // returns once nothing is left.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Answers from the window's record. Some cases send further messages, whose handlers may destroy
// the window, so the record pointer must not be used after such a send without a new lookup.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return 0;
  switch (message) {
    case WM_SETTEXT:
      record->text = lp ? reinterpret_cast<const char*>(lp) : "";
      // Only a window that is not a child shows its text as a title; a child's text stays in the
      // record.
      if (record->widget && !IsChildWindow(*record))
        record->widget->setWindowTitle(QString::fromUtf8(record->text.c_str()));
      return TRUE;
    case WM_GETTEXT:
      return CopyText(record->text, reinterpret_cast<char*>(lp), static_cast<int>(wp));
    case WM_GETTEXTLENGTH:
      // Counts UTF-8 bytes without the terminator: "é" gives 2 and needs a buffer of 3.
      return static_cast<LRESULT>(record->text.size());
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_IME_COMPOSITION: {
      // Typed as one character a code point.
      if (!(lp & GCS_RESULTSTR)) return 0;
      const CString text = GetInputMethodResult();
      // Going through UCS-4 keeps a character beyond U+FFFF whole: U+1F600 arrives as one WM_CHAR,
      // not as two surrogates.
      for (char32_t c : QString::fromUtf8(text.str().c_str()).toUcs4()) {
        // A WM_CHAR handler may destroy the window; the rest of the text is then dropped.
        if (!IsWindow(window)) break;
        SendMessage(window, WM_CHAR, static_cast<WPARAM>(c), 1);
      }
      return 0;
    }
    case WM_SETCURSOR: {
      // The parent is asked before the child acts, and a nonzero answer settles the cursor.
      if (IsChildWindow(*record) && record->parent &&
          SendMessage(record->parent, WM_SETCURSOR, wp, lp))
        return TRUE;
      // The low word of lp is the hit-test code; outside the client area the cursor is left alone.
      if (LOWORD(static_cast<std::uintptr_t>(lp)) != HTCLIENT) return FALSE;
      // The parent's handler may have destroyed this window, so the earlier pointer cannot be
      // trusted.
      record = FindWindowRecord(window);
      int cursor = record && record->windowClass ? record->windowClass->cursor : IDC_ARROW;
      SetCursor(LoadCursor(nullptr, cursor));
      return TRUE;
    }
    case WM_ERASEBKGND: {
      // Here wp carries a pointer to a CDC object, as the CPaintDC constructor sends it, not a
      // device context handle.
      auto* dc = reinterpret_cast<CDC*>(wp);
      if (!dc) return FALSE;
      RECT client;
      GetClientRect(window, &client);
      COLORREF background = record->windowClass ? record->windowClass->background : 0xFFFFFF;
      dc->FillSolidRect(&client, background);
      return TRUE;
    }
    case WM_PAINT: {
      // The constructor does all the default work: it empties the invalid region and has the
      // background erased if that was asked for.
      CPaintDC dc(window);
      return 0;
    }
    case WM_RBUTTONUP: {
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      // The button message carries client coordinates, WM_CONTEXTMENU screen ones. Negative values
      // survive the packing into words: -5 becomes 0xFFFB, which GET_X_LPARAM reads as -5 again.
      ClientToScreen(window, &p);
      SendMessage(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window),
                  MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
      return 0;
    }
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
      // Unhandled, these climb from child to parent until a procedure deals with them or a window
      // that is not a child is reached.
      if (IsChildWindow(*record) && record->parent)
        return SendMessage(record->parent, message, wp, lp);
      return 0;
    case WM_SETFONT:
      // The record keeps the caller's pointer for WM_GETFONT, so the font object must outlive its
      // use here. A null wp only clears the pointer and hasFont.
      record->fontObject = reinterpret_cast<CFont*>(wp);
      record->hasFont = record->fontObject != nullptr;
      if (record->fontObject) record->font = record->fontObject->Request();
      if (LOWORD(static_cast<std::uintptr_t>(lp))) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(record->fontObject);
    default:
      return 0;
  }
}

LONG_PTR GetWindowLongPtr(HWND window, int index) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(record->proc);
    case GWLP_ID: return record->id;
    case GWL_STYLE: return static_cast<LONG_PTR>(record->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(record->exStyle);
    case GWLP_USERDATA: return record->userData;
    default: return 0;
  }
}

// Returns the value held before the change. A 0 can mean an unknown window, an unsupported index
// or a previous value of 0.
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return 0;
  LONG_PTR previous = GetWindowLongPtr(window, index);
  switch (index) {
    case GWLP_WNDPROC:
      record->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_ID:
      record->id = static_cast<UINT>(value);
      break;
    case GWL_STYLE: {
      // The visible and disabled bits follow ShowWindow and EnableWindow; the scroll bars follow
      // the style at once.
      DWORD kept = record->style & (WS_VISIBLE | WS_DISABLED);
      record->style = (static_cast<DWORD>(value) & ~(WS_VISIBLE | WS_DISABLED)) | kept;
      UpdateNonClientLayout(*record);
      break;
    }
    case GWL_EXSTYLE:
      record->exStyle = static_cast<DWORD>(value);
      UpdateNonClientLayout(*record);
      break;
    case GWLP_USERDATA:
      record->userData = value;
      break;
    default:
      return 0;
  }
  return previous;
}

// Packs the control's id in the low word and the code in the high word, so ids must fit 16 bits to
// arrive unchanged. The parent handles the message before this returns and may destroy the
// control.
void NotifyParent(HWND control, WORD code) {
  WindowRecord* record = FindWindowRecord(control);
  if (!record || !record->parent) return;
  SendMessage(record->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(record->id), code),
              reinterpret_cast<LPARAM>(control));
}
