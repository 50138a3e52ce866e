#pragma once
// Private to the platform layer's sources: the Qt objects behind the drawing layer's handles.
#include <QImage>
#include <QRegion>
#include <memory>

#include "platform/windows_types.h"

class CBitmap;
class CRgn;

// The pixels of a bitmap or window surface: 32-bit premultiplied ARGB.
struct BitmapData {
  QImage image;
};

struct RegionData {
  QRegion region;
};

constexpr QImage::Format kBitmapFormat = QImage::Format_ARGB32_Premultiplied;

std::shared_ptr<BitmapData> BitmapDataOf(const CBitmap& bitmap);
const QRegion& RegionOf(const CRgn& region);
// An opaque 0xAARRGGBB value of a colour, and back (premultiplied pixels are un-multiplied).
QRgb ToQRgb(COLORREF colour);
COLORREF FromPixel(QRgb pixel);
