/*
 * Maps the standard cursor ids to Qt shapes and puts the chosen one on the widget under the mouse.
 * A handle is the address of an entry in a static table, so handles compare equal for equal ids
 * and are never freed. The last cursor set is remembered for the whole program, not per window.
 */
#include "platform/user/cursors.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

#include "platform/user/internal/window_record.h"
#include "platform/user/internal/window_input.h"

struct HCURSOR__ {
  int id;
  Qt::CursorShape shape;
};

namespace {

HCURSOR__ cursors[] = {
    {IDC_ARROW, Qt::ArrowCursor},         {IDC_IBEAM, Qt::IBeamCursor},
    {IDC_WAIT, Qt::WaitCursor},           {IDC_CROSS, Qt::CrossCursor},
    {IDC_UPARROW, Qt::UpArrowCursor},     {IDC_SIZENWSE, Qt::SizeFDiagCursor},
    {IDC_SIZENESW, Qt::SizeBDiagCursor},  {IDC_SIZEWE, Qt::SizeHorCursor},
    {IDC_SIZENS, Qt::SizeVerCursor},      {IDC_SIZEALL, Qt::SizeAllCursor},
    {IDC_NO, Qt::ForbiddenCursor},        {IDC_HAND, Qt::PointingHandCursor},
    {IDC_APPSTARTING, Qt::BusyCursor},    {IDC_HELP, Qt::WhatsThisCursor},
};

HCURSOR current = nullptr;

}  // namespace

HCURSOR LoadCursor(HINSTANCE, int id) {
  for (auto& c : cursors)
    if (c.id == id) return &c;
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = current;
  current = cursor;
  // The capture window comes first because it receives the mouse wherever the pointer is.
  HWND target = GetCapture() ? GetCapture() : MouseMessageWindow();
  // With no such window or widget, only the remembered cursor changes; nothing is applied later by
  // this code.
  if (WindowRecord* record = FindWindowRecord(target); record && record->widget)
    record->widget->setCursor(cursor ? QCursor(cursor->shape) : QCursor(Qt::BlankCursor));
  return previous;
}

HCURSOR GetCursor() { return current; }

int CursorId(HCURSOR cursor) { return cursor ? cursor->id : 0; }

BOOL GetCursorPos(POINT* point) {
  // QCursor needs a GUI application, so without one the call fails and leaves the point untouched.
  if (!point || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return FALSE;
  QPoint p = QCursor::pos();
  point->x = p.x();
  point->y = p.y();
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return FALSE;
  QCursor::setPos(x, y);
  return TRUE;
}
