// Invalid areas, WM_PAINT and the contexts on a window's pixels.
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include "platform/gdi/gdi_constants.h"
#include "platform/gdi/internal/qt_handles.h"
#include "platform/gdi/region.h"
#include "platform/user/internal/window_record.h"
#include "platform/user/window_dc.h"

namespace {

// RECT's right and bottom lie just outside the area: {2, 3, 10, 8} becomes 8 wide and 5 high.
// QRect's own right() would then be 9, so the way back to RECT adds the width to the left edge.
QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// The pointer leads into the record, so it is good only while the window exists.
WindowSurface* SurfaceOf(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  return record ? &record->surface : nullptr;
}

// The client area moved to the origin 0,0, the coordinates the invalid region is kept in.
QRect ClientBounds(const WindowRecord& record) {
  QRect client = ClientRectInWidget(record);
  return QRect(0, 0, client.width(), client.height());
}

// Sends WM_PAINT for what is invalid; the handler draws into the surface.
void SendPaint(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || record->invalid.isEmpty()) return;
  // While this is above zero UpdateWindow returns at once, so a handler that calls it does not
  // start a paint within a paint.
  ++record->paintDepth;
  SendMessage(window, WM_PAINT);
  // The handler may have destroyed the window, and the record with it.
  if ((record = FindWindowRecord(window))) {
    --record->paintDepth;
    // A handler that did not paint has had its chance; Windows would ask again at once.
    record->invalid = QRegion();
    record->eraseNeeded = false;
  }
}

}  // namespace

// Only marks the area, all of the client area for a null rect; painting follows with Qt's next
// paint event or with UpdateWindow.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return FALSE;
  QRect area = ClientBounds(*record);
  if (rect) area &= ToQRect(*rect);
  // An area wholly outside the client area counts as success but marks nothing, not even the erase
  // request.
  if (area.isEmpty()) return TRUE;
  record->invalid += area;
  // The flag covers the whole invalid region: a later call with erase FALSE does not take back an
  // earlier request.
  if (erase) record->eraseNeeded = true;
  // The region is in client coordinates and the widget's update in its own, hence the shift by the
  // client origin.
  if (record->widget) record->widget->update(area.translated(ClientOrigin(*record)));
  return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return FALSE;
  if (rect)
    record->invalid -= ToQRect(*rect);
  else
    record->invalid = QRegion();
  // With nothing left to paint, a pending erase has no area to apply to.
  if (record->invalid.isEmpty()) record->eraseNeeded = false;
  return TRUE;
}

BOOL UpdateWindow(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return FALSE;
  if (record->invalid.isEmpty() || record->paintDepth > 0 || !IsWindowVisible(window)) return TRUE;
  // Taken before painting, because WM_PAINT empties the region and the area is needed again below.
  QRect area = record->invalid.boundingRect().translated(ClientOrigin(*record));
  if (record->widget && record->widget->isVisible()) record->widget->repaint(area);
  // A widget Qt does not show yet still gets its pixels painted now.
  if ((record = FindWindowRecord(window)) && !record->invalid.isEmpty()) {
    SendPaint(window);
    if ((record = FindWindowRecord(window)) && record->widget) record->widget->update(area);
  }
  return TRUE;
}

// Gives the box around the invalid region, which may include valid parts, and leaves the region as
// it is. The erase argument is ignored: no WM_ERASEBKGND is sent from here.
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return FALSE;
  QRect bounds = record->invalid.boundingRect();
  if (rect) *rect = RECT{bounds.left(), bounds.top(), bounds.left() + bounds.width(),
                         bounds.top() + bounds.height()};
  return !bounds.isEmpty();
}

// The widget's paint event: WM_PAINT for the invalid part, then the pixels and the non-client
// parts on the screen.
void PaintWindowWidget(HWND window, QWidget* widget, QPaintEvent* event) {
  // The handler has to draw into the surface before it is copied to the widget below. It may also
  // destroy the window, so the record is looked up only afterwards.
  if (IsWindowVisible(window)) SendPaint(window);
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return;
  QPainter painter(widget);
  painter.setClipRegion(event->region());
  QRect client = ClientRectInWidget(*record);
  painter.drawImage(client.topLeft(), record->surface.GetHandle()->image,
                    QRect(0, 0, client.width(), client.height()));
  QRect all = widget->rect();
  // What neither the client area nor a visible scroll bar covers, such as the corner between two
  // bars, is filled with the palette's window colour.
  QRegion outside = QRegion(all) - QRegion(client);
  for (const ScrollBarState* bar : {&record->hbar, &record->vbar})
    if (bar->widget && bar->widget->isVisible()) outside -= bar->widget->geometry();
  for (const QRect& r : outside) painter.fillRect(r, widget->palette().window());
  int border = BorderWidth(*record);
  if (border > 0) {
    painter.setPen(QColor(128, 128, 128));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so for a 100 by
    // 50 widget a 99 by 49 rectangle keeps all four edges inside.
    painter.drawRect(all.adjusted(0, 0, -1, -1));
    if (border > 1) {
      painter.setPen(QColor(64, 64, 64));
      painter.drawRect(all.adjusted(1, 1, -2, -2));
    }
  }
}

// --- Contexts --------------------------------------------------------------------------------------

CClientDC::CClientDC(CWnd* window) : CWindowDC(SurfaceOf(window ? window->m_hWnd : nullptr)) {}
CClientDC::CClientDC(HWND window) : CWindowDC(SurfaceOf(window)) {}

CPaintDC::CPaintDC(CWnd* window) : CPaintDC(window ? window->m_hWnd : nullptr) {}

// Takes over the invalid region: its bounds go to rcPaint, its exact shape becomes the clip, and
// the record's copy is emptied.
CPaintDC::CPaintDC(HWND window) : CWindowDC(SurfaceOf(window)) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return;
  QRect bounds = record->invalid.boundingRect();
  m_ps.rcPaint = RECT{bounds.left(), bounds.top(), bounds.left() + bounds.width(),
                      bounds.top() + bounds.height()};
  m_ps.fErase = record->eraseNeeded;
  // Drawing reaches only the invalid region, not all of its bounds: what is still valid there
  // stays as it was.
  CRgn clip;
  // Starts empty so that each rectangle of the region can be joined to it in turn.
  clip.CreateRectRgn(0, 0, 0, 0);
  for (const QRect& r : record->invalid) {
    CRgn part;
    part.CreateRectRgn(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    clip.CombineRgn(&clip, &part, RGN_OR);
  }
  record->invalid = QRegion();
  record->eraseNeeded = false;
  // The clip must be in place before the erase below, or the background would also cover pixels
  // that are still valid.
  SelectClipRgn(&clip);
  // A nonzero answer means the background is done. Otherwise fErase stays set, which tells the
  // painting code to erase it itself.
  if (m_ps.fErase && SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(this), 0))
    m_ps.fErase = FALSE;
}

CPaintDC::~CPaintDC() = default;

// The context is allocated for the caller, who must give it back through ReleaseDC, which deletes
// it.
CDC* CWnd::GetDC() { return new CClientDC(this); }

int CWnd::ReleaseDC(CDC* dc) {
  delete dc;
  return dc ? 1 : 0;
}
