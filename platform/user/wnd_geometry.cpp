// Window and client rectangles, coordinates and moving.
#include <QScreen>
#include <QWidget>

#include "platform/user/internal/window_record.h"
#include "platform/user/system_metrics.h"

// Converts between widget, client and screen coordinates and moves windows. The client area is the
// widget less its border and scroll bars, computed afresh by ClientRectInWidget, on which the
// other conversions rest. Moves set the widget's geometry and then call UpdateNonClientLayout,
// which places the scroll bars, resizes the surface and reports a new client size.
void PlaceScrollBars(WindowRecord& record, const QRect& client);

// The client edge wins over a plain border; the two are not added.
int BorderWidth(const WindowRecord& record) {
  if (record.exStyle & WS_EX_CLIENTEDGE) return 2;
  // A caption's frame is the window manager's; only a child draws its own border.
  if ((record.style & WS_CHILD) && (record.style & WS_BORDER)) return 1;
  return 0;
}

// A child of 200 by 100 with a 1 pixel border and a vertical bar 17 wide has a client area of 181
// by 98 at (1, 1). Without a widget, or when the frame takes up more than there is, the size is 0.
QRect ClientRectInWidget(const WindowRecord& record) {
  QSize size = record.widget ? record.widget->size() : QSize();
  int border = BorderWidth(record);
  int vbar = (record.style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  int hbar = (record.style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
  int width = size.width() - 2 * border - vbar;
  int height = size.height() - 2 * border - hbar;
  return QRect(border, border, width < 0 ? 0 : width, height < 0 ? 0 : height);
}

QPoint ClientOrigin(const WindowRecord& record) { return ClientRectInWidget(record).topLeft(); }

void UpdateNonClientLayout(WindowRecord& record) {
  if (!record.widget) return;
  QRect client = ClientRectInWidget(record);
  PlaceScrollBars(record, client);
  SIZE size{client.width(), client.height()};
  // The scroll bars are placed even when the size is unchanged, but the surface, repaint and
  // message are skipped. The new size is stored before WM_SIZE goes out, so a handler that comes
  // back here with the same size stops at this test.
  if (size.cx == record.lastClientSize.cx && size.cy == record.lastClientSize.cy) return;
  record.lastClientSize = size;
  record.surface.Resize(size.cx, size.cy);
  InvalidateRect(record.handle, nullptr, TRUE);
  // During creation CreateWindowFor sends WM_SIZE itself, after WM_CREATE.
  if (record.created)
    SendMessage(record.handle, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
}

BOOL GetClientRect(HWND window, RECT* rect) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !rect) return FALSE;
  QRect client = ClientRectInWidget(*record);
  *rect = RECT{0, 0, client.width(), client.height()};
  return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !rect || !record->widget) return FALSE;
  // Covers the whole widget, borders and scroll bars included, unlike GetClientRect, whose corner
  // is (0, 0).
  QPoint topLeft = record->widget->mapToGlobal(QPoint(0, 0));
  QSize size = record->widget->size();
  *rect = RECT{topLeft.x(), topLeft.y(), topLeft.x() + size.width(), topLeft.y() + size.height()};
  return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !point || !record->widget) return FALSE;
  // Client coordinates become widget coordinates by adding the client origin, and only then screen
  // coordinates; ScreenToClient takes the same steps backwards.
  QPoint p = record->widget->mapToGlobal(QPoint(point->x, point->y) + ClientOrigin(*record));
  *point = POINT{p.x(), p.y()};
  return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !point || !record->widget) return FALSE;
  QPoint p = record->widget->mapFromGlobal(QPoint(point->x, point->y)) - ClientOrigin(*record);
  *point = POINT{p.x(), p.y()};
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  if (!points) return 0;
  // A null window stands for the screen, whose origin stays (0, 0).
  POINT origin{0, 0};
  if (from) ClientToScreen(from, &origin);
  POINT target{0, 0};
  if (to) ClientToScreen(to, &target);
  int dx = origin.x - target.x;
  int dy = origin.y - target.y;
  for (UINT i = 0; i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // Packs the shift as two 16-bit halves, x low and y high. From a client origin at (100, 50) to
  // one at (30, 70) the shift is 70 and -20, giving 0x0046 and 0xFFEC.
  return static_cast<int>(static_cast<unsigned>(dx & 0xFFFF) | (static_cast<unsigned>(dy & 0xFFFF) << 16));
}

namespace {

// The widget rectangle of a window placed at (x, y) in its parent's client coordinates (a child)
// or on the screen.
QRect WidgetGeometry(const WindowRecord& record, int x, int y, int width, int height) {
  QRect r(x, y, width < 0 ? 0 : width, height < 0 ? 0 : height);
  if (record.style & WS_CHILD) {
    if (WindowRecord* parent = FindWindowRecord(record.parent)) r.translate(ClientOrigin(*parent));
  }
  return r;
}

// Where the window is now, in the coordinates MoveWindow takes.
QPoint PlacedPosition(const WindowRecord& record) {
  QPoint p = record.widget->pos();
  if (record.style & WS_CHILD) {
    // The exact reverse of WidgetGeometry, so a position read here and set again does not creep by
    // the parent's border.
    if (WindowRecord* parent = FindWindowRecord(record.parent)) p -= ClientOrigin(*parent);
  }
  return p;
}

}  // namespace

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !record->widget) return FALSE;
  record->widget->setGeometry(WidgetGeometry(*record, x, y, width, height));
  UpdateNonClientLayout(*record);
  // The layout update may send WM_SIZE, and its handler may destroy the window.
  if (repaint && IsWindow(window)) InvalidateRect(window, nullptr, TRUE);
  return TRUE;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !record->widget) return FALSE;
  // The current place and size are the defaults, so SWP_NOMOVE or SWP_NOSIZE alone keeps its half
  // unchanged.
  QPoint at = PlacedPosition(*record);
  QSize size = record->widget->size();
  if (!(flags & SWP_NOMOVE)) at = QPoint(x, y);
  if (!(flags & SWP_NOSIZE)) size = QSize(width, height);
  // With both flags set the geometry is left alone and no layout update runs.
  if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
    record->widget->setGeometry(WidgetGeometry(*record, at.x(), at.y(), size.width(), size.height()));
    UpdateNonClientLayout(*record);
  }
  if (!(record = FindWindowRecord(window))) return FALSE;
  // Only these two values raise the window; other values of insertAfter leave the order as it is.
  if (!(flags & SWP_NOZORDER) && (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST))
    record->widget->raise();
  if (flags & SWP_SHOWWINDOW) ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
  return TRUE;
}
