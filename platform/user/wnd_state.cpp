// Visibility, enabling, text and the window tree.
#include <QApplication>

#include "platform/user/internal/window_record.h"

// Returns whether the window was visible before, not whether the call succeeded. Any command but
// SW_HIDE shows the window, and the SW_SHOWNA and SW_SHOWNOACTIVATE commands differ only in not
// activating it.
BOOL ShowWindow(HWND window, int command) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return FALSE;
  bool wasVisible = (record->style & WS_VISIBLE) != 0;
  bool show = command != SW_HIDE;
  if (show == wasVisible) return wasVisible;
  // Sent before the style bit changes, so the handler still finds the old state. It may destroy
  // the window, hence the lookup that follows.
  SendMessage(window, WM_SHOWWINDOW, show, 0);
  if (!(record = FindWindowRecord(window))) return wasVisible;
  if (show)
    record->style |= WS_VISIBLE;
  else
    record->style &= ~WS_VISIBLE;
  if (QWidget* widget = record->widget) {
    if (show && widget->isWindow()) {
      bool quiet = command == SW_SHOWNA || command == SW_SHOWNOACTIVATE ||
                   (record->exStyle & WS_EX_NOACTIVATE);
      // Must be set before the widget is shown, as Qt reads it then. Writing it at each show also
      // clears what an earlier quiet show left.
      widget->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    }
    widget->setVisible(show);
    // Windows activates a top-level window it shows, at once.
    if (show && widget->isWindow() && !widget->testAttribute(Qt::WA_ShowWithoutActivating))
      SetActiveWindow(window);
  }
  if (show) InvalidateRect(window, nullptr, TRUE);
  return wasVisible;
}

// Activates the top-level widget that holds the window. Returns the window active before, also
// when nothing is done because the target is hidden, already active or unknown.
HWND SetActiveWindow(HWND window) {
  HWND previous = GetActiveWindow();
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !record->widget || !OnApplicationThread()) return previous;
  QWidget* top = record->widget->window();
  if (!top->isVisible() || QApplication::activeWindow() == top) return previous;
  top->activateWindow();
  // activateWindow only asks the window system, which may answer later; this makes Qt regard the
  // window as active at once.
  if (QApplication::activeWindow() != top) QApplication::setActiveWindow(top);
  return previous;
}

// Climbs from the window to the first one that is not a child, and each on the way must have its
// visible bit: a shown button in a hidden dialog gives FALSE. A child whose chain of parents
// breaks off is not visible either.
BOOL IsWindowVisible(HWND window) {
  for (WindowRecord* record = FindWindowRecord(window); record;
       record = FindWindowRecord(record->parent)) {
    if (!(record->style & WS_VISIBLE)) return FALSE;
    if (!(record->style & WS_CHILD)) return TRUE;
  }
  return FALSE;
}

// Returns whether the window was disabled before, so FALSE is the normal answer when an enabled
// window is disabled.
BOOL EnableWindow(HWND window, BOOL enable) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return FALSE;
  bool wasDisabled = (record->style & WS_DISABLED) != 0;
  // Equal means the window is already in the wanted state; no WM_ENABLE is sent then.
  if (wasDisabled == !enable) return wasDisabled;
  if (enable)
    record->style &= ~WS_DISABLED;
  else
    record->style |= WS_DISABLED;
  if (record->widget) record->widget->setEnabled(enable != FALSE);
  SendMessage(window, WM_ENABLE, enable != FALSE, 0);
  return wasDisabled;
}

// Looks at the window's own bit only; a disabled parent does not count.
BOOL IsWindowEnabled(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  return record && !(record->style & WS_DISABLED);
}

// Goes through WM_SETTEXT, so the window's own procedure can act on the text or refuse it.
BOOL SetWindowText(HWND window, const char* text) {
  if (!IsWindow(window)) return FALSE;
  return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

int GetWindowText(HWND window, char* buffer, int size) {
  // Terminated up front, because a send that reaches no window returns 0 without touching the
  // buffer.
  if (buffer && size > 0) buffer[0] = 0;
  return static_cast<int>(SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(size < 0 ? 0 : size),
                                      reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) {
  return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH));
}

// For a window that is not a child this is its owner; GetWindow with GW_OWNER gives the owner
// alone.
HWND GetParent(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  return record ? record->parent : nullptr;
}

HWND GetWindow(HWND window, UINT relation) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return nullptr;
  // The record's list can also hold windows without WS_CHILD, which must not show up as children
  // or siblings. The order of the list is kept.
  auto childrenOf = [](const WindowRecord& r) {
    std::vector<HWND> list;
    for (HWND c : r.children)
      if (WindowRecord* cr = FindWindowRecord(c); cr && (cr->style & WS_CHILD)) list.push_back(c);
    return list;
  };
  switch (relation) {
    case GW_CHILD: {
      auto list = childrenOf(*record);
      return list.empty() ? nullptr : list.front();
    }
    case GW_OWNER:
      return (record->style & WS_CHILD) ? nullptr : record->parent;
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
      WindowRecord* parent = FindWindowRecord(record->parent);
      if (!parent || !(record->style & WS_CHILD)) return nullptr;
      auto list = childrenOf(*parent);
      auto at = std::find(list.begin(), list.end(), window);
      if (at == list.end()) return nullptr;
      // With children A, B and C, the next after B is C and the one before it A; past either end
      // the result is null.
      if (relation == GW_HWNDNEXT) return at + 1 == list.end() ? nullptr : *(at + 1);
      return at == list.begin() ? nullptr : *(at - 1);
    }
    default:
      return nullptr;
  }
}

// Searches direct children only, not their descendants; if several share the id, the first in the
// list wins.
HWND GetDlgItem(HWND parent, int id) {
  WindowRecord* record = FindWindowRecord(parent);
  if (!record) return nullptr;
  for (HWND child : record->children) {
    WindowRecord* c = FindWindowRecord(child);
    if (c && (c->style & WS_CHILD) && static_cast<int>(c->id) == id) return child;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  return record ? static_cast<int>(record->id) : 0;
}

// Accepts a descendant at any depth, but not the window itself. The climb stops at the first
// window that is not a child, so ownership does not count.
BOOL IsChild(HWND parent, HWND window) {
  for (WindowRecord* record = FindWindowRecord(window); record && (record->style & WS_CHILD);
       record = FindWindowRecord(record->parent)) {
    if (record->parent == parent) return TRUE;
  }
  return FALSE;
}
