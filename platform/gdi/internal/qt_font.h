#pragma once
// Private to the platform layer's sources.
#include <QFont>

#include "platform/gdi/font.h"

// The Qt font a request stands for (the pixel size resolved as the request's height asks).
QFont MakeQFont(const LOGFONT& request);
