#pragma once
// Private to the platform layer's sources.
#include <QFont>

#include "platform/gdi/font.h"

// The Qt font a request stands for (the pixel size resolved as the request's height asks).
QFont MakeQFont(const LOGFONT& request);

// The weight a request is drawn with: no weight, and a light one nobody chose, draw regular.
int DrawnWeight(const LOGFONT& request);

// Whether Qt's fonts may be used: its font database aborts the process when no GUI application
// object exists.
bool QtFontsAvailable();
