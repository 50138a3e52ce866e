#pragma once
// Private to the platform layer's sources: what a window handle stands for.
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/font.h"
#include "platform/gdi/window_surface.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/timers_and_tracking.h"
#include "platform/user/wnd.h"
#include "platform/user/window_class.h"

class QScrollBar;

struct ScrollBarState {
  int min = 0;
  int max = 100;
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;
  bool tracking = false;
  QScrollBar* widget = nullptr;  // made when the bar is first shown
};

struct WindowTimer {
  int qtTimer = 0;
  TIMERPROC proc = nullptr;
};

// The record behind a handle. Handles are never reused while the process runs, so a stale handle
// finds no record rather than another window.
struct WindowRecord {
  HWND handle = nullptr;
  QPointer<QWidget> widget;
  const QWidget* linkedWidget = nullptr;  // the key of the widget table, even once deleted
  std::unique_ptr<QObject> timerHost;     // receives the Qt timers behind SetTimer
  HWND parent = nullptr;  // the parent of a child, the owner of a top-level window
  std::vector<HWND> children;  // child windows and owned top-level windows, in creation order
  UINT id = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::string className;
  const WindowClassInfo* windowClass = nullptr;
  std::string text;
  WNDPROC proc = nullptr;
  CWnd* object = nullptr;               // the attached object
  std::unique_ptr<CWnd> wrapper;        // FromHandle's wrapper when no object is attached
  LONG_PTR userData = 0;
  LOGFONT font;
  CFont* fontObject = nullptr;
  bool hasFont = false;

  WindowSurface surface;
  QRegion invalid;   // client coordinates
  bool eraseNeeded = false;
  int paintDepth = 0;
  SIZE lastClientSize{-1, -1};

  std::map<UINT_PTR, WindowTimer> timers;
  ScrollBarState hbar;
  ScrollBarState vbar;
  bool trackLeave = false;
  bool destroying = false;
  bool created = false;  // WM_CREATE answered
  bool hostWidget = false;  // the widget is a host's own (AttachHostWidget): never deleted here

  ScrollBarState& Bar(int bar) { return bar == SB_HORZ ? hbar : vbar; }
};

// The handle table. Everything here runs on the application's thread.
WindowRecord* FindWindowRecord(HWND window);
WindowRecord* FindWindowRecord(const QWidget* widget);
WindowRecord& NewWindowRecord();
void LinkWidget(WindowRecord& record, QWidget* widget);
void DeleteWindowRecord(HWND window);
// Every live handle, in creation order (for the tests' leak checks and destruction of owners).
std::vector<HWND> AllWindows();

// True on the thread of the application object (and only when there is one).
bool OnApplicationThread();

// Layout of a window's non-client parts: the border, then the scroll bars.
int BorderWidth(const WindowRecord& record);
QRect ClientRectInWidget(const WindowRecord& record);
// Places the scroll-bar widgets, resizes the surface and sends WM_SIZE when the client size
// changed.
void UpdateNonClientLayout(WindowRecord& record);

// The widget a window's children are placed in, and where a child of it goes in widget pixels.
QPoint ClientOrigin(const WindowRecord& record);

// While Qt delivers an event into the layer, a widget must not be deleted under it.
struct DeliveryScope {
  DeliveryScope();
  ~DeliveryScope();
  static bool Active();
};

// Widget factories of the window classes (by name, without ASCII case): null for the plain
// window. parent is the widget the new one goes into (null for a top-level window).
using WindowWidgetFactory = std::function<QWidget*(WindowRecord& record, QWidget* parent)>;
void RegisterWindowWidgetFactory(const char* className, WindowWidgetFactory factory);
const WindowWidgetFactory* FindWindowWidgetFactory(const char* className);

// Sends WM_COMMAND with a notification code from a control to its parent.
void NotifyParent(HWND control, WORD code);
