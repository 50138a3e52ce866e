/*
 * Answers the pixel density from a process-wide override, then from Qt's primary screen, then from
 * a fixed fallback.
 */
#include "platform/gdi/screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {
int overridden = 0;
}

int GetScreenPixelsPerInch() {
  if (overridden > 0) return overridden;
  // primaryScreen needs a QGuiApplication; a plain QCoreApplication, or none, falls through to 96.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      int dpi = static_cast<int>(std::lround(screen->logicalDotsPerInchX()));
      if (dpi > 0) return dpi;
    }
  }
  return 96;
}

void SetScreenPixelsPerInch(int pixelsPerInch) { overridden = pixelsPerInch > 0 ? pixelsPerInch : 0; }

void ResetScreenPixelsPerInch() { overridden = 0; }
