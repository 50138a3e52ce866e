// Creating and destroying windows, and attaching CWnd objects to them.
#include <QApplication>

#include "platform/user/internal/window_input.h"
#include "platform/user/internal/window_record.h"
#include "platform/user/internal/window_widget.h"

// Builds a window from a handle, a record and a Qt widget, runs it through its creation and
// destruction messages, and ties CWnd objects to it. CreateWindowFor fills the record, links the
// widget, attaches the object if there is one, then sends WM_CREATE and WM_SIZE and shows the
// window if asked. An attached object gets its messages through StandardWindowProc, while the
// former procedure waits in superProc_. DestroyWindow undoes this, down to the record and the
// widget. A handler may destroy the window, so the record is looked up again by handle after
// WM_CREATE, WM_DESTROY and WM_NCDESTROY.
LRESULT StandardWindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp);

// Attaches and detaches objects; a friend of CWnd.
struct WindowAttachment {
  // The former procedure has to be saved in superProc_ before record.proc is overwritten, or it
  // would be lost. CreateEx and SubclassWindow check beforehand that the object has no handle yet.
  static void Attach(CWnd* object, WindowRecord& record) {
    object->m_hWnd = record.handle;
    object->superProc_ = record.proc ? record.proc : ::DefWindowProc;
    record.proc = StandardWindowProc;
    record.object = object;
  }
  static void Detach(CWnd* object, WindowRecord& record) {
    // A procedure set over this object's (SetWindowLongPtr) stays; it hands on to a default.
    if (record.proc == StandardWindowProc) record.proc = object->superProc_;
    record.object = nullptr;
    object->m_hWnd = nullptr;
    object->superProc_ = nullptr;
  }
};

LRESULT StandardWindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !record->object) return ::DefWindowProc(window, message, wp, lp);
  CWnd* object = record->object;
  if (message != WM_NCDESTROY) return object->WindowProc(message, wp, lp);
  object->WindowProc(message, wp, lp);
  // Handling the message may already have detached the object or removed the record, so both are
  // checked before detaching.
  if ((record = FindWindowRecord(window)) && record->object == object)
    WindowAttachment::Detach(object, *record);
  // Comes last, with the object already detached and not touched again, so an override may delete
  // the object.
  object->PostNcDestroy();
  return 0;
}

Qt::WindowFlags TopLevelWindowFlags(DWORD style, DWORD exStyle, bool owned) {
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be present. WS_POPUP |
  // WS_BORDER has only one of them and still gets a frameless window.
  if ((style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION) {
    if (exStyle & WS_EX_NOACTIVATE) return Qt::ToolTip | Qt::FramelessWindowHint;
    return (owned ? Qt::Tool : Qt::Window) | Qt::FramelessWindowHint;
  }
  Qt::WindowFlags flags = (exStyle & WS_EX_TOOLWINDOW) ? Qt::Tool
                          : (owned || (style & WS_POPUP)) ? Qt::Dialog
                                                          : Qt::Window;
  // CustomizeWindowHint switches off Qt's default decorations, so the close button appears only
  // when WS_SYSMENU adds it.
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

namespace {

void InstallSurfaceHandler(WindowRecord& record) {
  // The handler keeps the handle, not the record, because it may run after the record is gone.
  HWND window = record.handle;
  record.surface.SetChangeHandler([window](const RECT& area) {
    WindowRecord* r = FindWindowRecord(window);
    // Changes made while painting are ignored; otherwise each paint would ask for the next one.
    if (!r || r->paintDepth > 0 || !r->widget) return;
    QRect client = ClientRectInWidget(*r);
    // The area is in client coordinates and the widget wants its own. With a 2 pixel border, a 10
    // by 5 area at (0, 0) is updated at (2, 2).
    r->widget->update(QRect(area.left, area.top, area.right - area.left, area.bottom - area.top)
                          .translated(client.topLeft()));
  });
}

QWidget* MakeWidget(WindowRecord& record, WindowRecord* parent) {
  bool child = (record.style & WS_CHILD) != 0;
  QWidget* parentWidget = nullptr;
  // A child sits inside its parent's widget, while an owned top-level window hangs on the
  // top-level widget that contains its owner.
  if (parent && parent->widget) parentWidget = child ? parent->widget.data() : parent->widget->window();
  // A factory registered for the class takes precedence, and the window flags and tab focus below
  // are then not applied. It reads the record, so the style, class name and text must be filled in
  // before this call.
  if (const WindowWidgetFactory* factory = FindWindowWidgetFactory(record.className.c_str()))
    return (*factory)(record, parentWidget);
  Qt::WindowFlags flags =
      child ? Qt::Widget : TopLevelWindowFlags(record.style, record.exStyle, parent != nullptr);
  auto* widget = new PlainWindowWidget(record.handle, parentWidget, flags, true);
  if (record.style & WS_TABSTOP) widget->setFocusPolicy(Qt::TabFocus);
  return widget;
}

}  // namespace

// Creates the window; with an object, the object is attached before WM_CREATE and sees every
// message from it on.
HWND CreateWindowFor(CWnd* object, DWORD exStyle, const char* className, const char* windowName,
                     DWORD style, int x, int y, int width, int height, HWND parent, UINT id,
                     void* param) {
  if (!OnApplicationThread()) return nullptr;
  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hwndParent = parent;
  cs.id = id;
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  cs.style = style;
  cs.dwExStyle = exStyle;
  cs.lpszName = windowName;
  cs.lpszClass = className;
  // The hook may change cs or refuse the window. From here on the values come from cs, not from
  // the arguments, and the parent is looked up only afterwards.
  if (object && !object->PreCreateWindow(cs)) return nullptr;
  WindowRecord* parentRecord = FindWindowRecord(cs.hwndParent);
  if (cs.hwndParent && !parentRecord) return nullptr;
  if ((cs.style & WS_CHILD) && !parentRecord) return nullptr;
  WatchFocusChanges();

  WindowRecord& record = NewWindowRecord();
  HWND window = record.handle;
  record.parent = cs.hwndParent;
  record.id = (cs.style & WS_CHILD) ? cs.id : 0;
  // The window starts hidden even if WS_VISIBLE was asked for; cs.style keeps the bit for the
  // ShowWindow call at the end.
  record.style = cs.style & ~WS_VISIBLE;
  record.exStyle = cs.dwExStyle;
  record.className = cs.lpszClass ? cs.lpszClass : "";
  record.windowClass = FindWindowClass(cs.lpszClass);
  record.proc = record.windowClass && record.windowClass->proc ? record.windowClass->proc
                                                               : ::DefWindowProc;
  record.text = cs.lpszName ? cs.lpszName : "";
  InstallSurfaceHandler(record);

  QWidget* widget = MakeWidget(record, parentRecord);
  LinkWidget(record, widget);
  PreTranslateKeysOf(widget);
  // Owned top-level windows are listed here as well as children, so DestroyWindow on the parent
  // takes both along.
  if (parentRecord) parentRecord->children.push_back(window);
  int w = cs.cx < 0 ? 0 : cs.cx;
  int h = cs.cy < 0 ? 0 : cs.cy;
  if (record.style & WS_CHILD) {
    // The position counts from the parent's client area. In a parent with a 2 pixel edge, a child
    // at (10, 20) gets its widget at (12, 22).
    widget->setGeometry(QRect(cs.x, cs.y, w, h).translated(ClientOrigin(*parentRecord)));
    // Qt shows a child along with its parent unless it was hidden explicitly.
    widget->setVisible(false);
  } else {
    widget->setGeometry(cs.x, cs.y, w, h);
    widget->setWindowTitle(QString::fromUtf8(record.text.c_str()));
  }
  if (record.style & WS_DISABLED) widget->setEnabled(false);
  // Sizes the surface but sends no WM_SIZE, because created is still false. The object must not
  // see a size before WM_CREATE; the message is sent further down.
  UpdateNonClientLayout(record);
  // Comes after record.proc holds the class procedure, which thereby becomes the object's
  // superProc_.
  if (object) WindowAttachment::Attach(object, record);

  // Returning -1 cancels the creation. The message carries a pointer to the local cs, so a handler
  // must not keep it.
  if (SendMessage(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(window);
    return nullptr;
  }
  WindowRecord* created = FindWindowRecord(window);
  if (!created) return nullptr;
  created->created = true;
  QRect client = ClientRectInWidget(*created);
  SendMessage(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.width(), client.height()));
  // The WM_SIZE handler may have destroyed the window, hence the check here and the one on return.
  if ((cs.style & WS_VISIBLE) && IsWindow(window)) ShowWindow(window, SW_SHOW);
  return IsWindow(window) ? window : nullptr;
}

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, UINT id, void* param) {
  return CreateWindowFor(nullptr, exStyle, className, windowName, style, x, y, width, height,
                         parent, id, param);
}

HWND AttachHostWidget(QWidget* widget) {
  if (!widget || !OnApplicationThread()) return nullptr;
  // Attaching the same widget twice gives the same handle, not a second record.
  if (WindowRecord* known = FindWindowRecord(widget)) return known->handle;
  WatchFocusChanges();
  WindowRecord& record = NewWindowRecord();
  HWND window = record.handle;
  record.style = WS_VISIBLE | WS_CLIPCHILDREN;
  record.proc = ::DefWindowProc;
  record.text = widget->windowTitle().toStdString();
  // Marks the widget as belonging to the host: DestroyWindow neither hides nor deletes it. No
  // WM_CREATE is sent, so created is set at once.
  record.hostWidget = true;
  record.created = true;
  InstallSurfaceHandler(record);
  LinkWidget(record, widget);
  // The record goes when the host deletes its widget. If the window was destroyed earlier, the
  // call finds no record and returns FALSE.
  QObject::connect(widget, &QObject::destroyed, [window] { DestroyWindow(window); });
  return window;
}

BOOL DestroyWindow(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || record->destroying) return FALSE;
  // A handler that calls DestroyWindow again for the same window gets FALSE instead of starting a
  // second teardown.
  record->destroying = true;
  // Done while the window can still receive WM_CAPTURECHANGED.
  if (GetCapture() == window) ReleaseCapture();
  if (record->widget && !record->hostWidget) record->widget->hide();
  SendMessage(window, WM_DESTROY);
  if ((record = FindWindowRecord(window))) {
    // Works on a copy, because each child erases itself from the parent's list as it goes. The
    // parent has had WM_DESTROY by now, but gets WM_NCDESTROY only after its children are gone.
    std::vector<HWND> children = record->children;
    for (HWND child : children) DestroyWindow(child);
  }
  if ((record = FindWindowRecord(window))) {
    record->timers.clear();
    record->timerHost.reset();
  }
  SendMessage(window, WM_NCDESTROY);
  record = FindWindowRecord(window);
  if (!record) return TRUE;
  // StandardWindowProc normally detaches the object during WM_NCDESTROY. This covers a window
  // whose message did not get that far, so the object is not left with a dead handle.
  if (record->object) WindowAttachment::Detach(record->object, *record);
  if (WindowRecord* parent = FindWindowRecord(record->parent)) std::erase(parent->children, window);
  QWidget* widget = record->hostWidget ? nullptr : record->widget.data();
  // The widget pointer is taken out first, since the record holding it ends here. The record goes
  // before the widget, so a lookup during the widget's destruction finds no window.
  DeleteWindowRecord(window);
  if (widget) {
    // A widget whose event is being delivered goes when the delivery is over.
    if (DeliveryScope::Active())
      widget->deleteLater();
    else
      delete widget;
  }
  return TRUE;
}

BOOL IsWindow(HWND window) { return FindWindowRecord(window) != nullptr; }

// --- CWnd: life ----------------------------------------------------------------------------------

CWnd::CWnd() = default;

CWnd::~CWnd() {
  ForgetHandledMessages();
  WindowRecord* record = FindWindowRecord(m_hWnd);
  // A wrapper from FromHandle also has m_hWnd set but is not the record's object, so its end
  // leaves the window alone. For an attached object, messages sent from here no longer reach
  // overrides in derived classes.
  if (record && record->object == this) ::DestroyWindow(m_hWnd);
}

CWnd* CWnd::FromHandle(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return nullptr;
  if (record->object) return record->object;
  // The wrapper is made once and owned by the record, so callers must not delete it or keep it
  // beyond the window. It is not set as record->object and therefore receives no messages.
  if (!record->wrapper) {
    if (record->windowClass && record->windowClass->makeWrapper)
      record->wrapper = record->windowClass->makeWrapper();
    if (!record->wrapper) record->wrapper = std::make_unique<CWnd>();
    record->wrapper->m_hWnd = window;
  }
  return record->wrapper.get();
}

CWnd* CWnd::FromHandlePermanent(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  return record ? record->object : nullptr;
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, void* param) {
  // One object holds at most one window at a time.
  if (m_hWnd) return FALSE;
  HWND window = CreateWindowFor(this, exStyle, className, windowName, style, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top,
                                parent ? parent->m_hWnd : nullptr, id, param);
  return window != nullptr;
}

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id) {
  // WS_CHILD is forced, so a null parent makes the creation fail.
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

BOOL CWnd::SubclassWindow(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  // Refuses a window that already has an object, and an object that already has a window. A
  // wrapper does not count as an object.
  if (!record || record->object || m_hWnd) return FALSE;
  WindowAttachment::Attach(this, *record);
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  return parent ? SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id))) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  WindowRecord* record = FindWindowRecord(m_hWnd);
  if (!record || record->object != this) return nullptr;
  HWND window = m_hWnd;
  // The window lives on with the procedure it had before; only the link to the object is cut.
  WindowAttachment::Detach(this, *record);
  return window;
}

// Runs before the record exists. An override may edit the structure, and FALSE cancels the
// creation.
BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }
BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }
void CWnd::PostNcDestroy() {}
