/*
 * Answers screen, scroll bar and drag sizes and the double-click time from the running Qt
 * application. Each call asks Qt again, so a changed style or screen shows at once. Without a
 * suitable application object the fixed fallbacks apply, such as 16 pixels for a scroll bar.
 */
#include "platform/user/system_metrics.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

namespace {

int ScrollBarExtent() {
  // The style belongs to QApplication, so a plain QGuiApplication gets the fallback too.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 16;
  return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

QRect ScreenRect() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  QScreen* screen = app ? QGuiApplication::primaryScreen() : nullptr;
  return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return ScreenRect().width();
    case SM_CYSCREEN: return ScreenRect().height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return ScrollBarExtent();
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDRAG:
    case SM_CYDRAG:
      return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                 ? QApplication::startDragDistance()
                 : 10;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    // An index without a case answers 0.
    default: return 0;
  }
}

UINT GetDoubleClickTime() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 500;
  return static_cast<UINT>(QApplication::doubleClickInterval());
}
