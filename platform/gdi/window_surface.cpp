/*
 * Holds a window's pixels in a shared BitmapData that Resize replaces as a whole, so whoever holds
 * the earlier handle keeps its pixels alive. Resize does not call the change handler.
 */
#include "platform/gdi/window_surface.h"

#include <QPainter>

#include "platform/gdi/internal/qt_handles.h"
#include "platform/gdi/picture_limits.h"

WindowSurface::WindowSurface() : data_(std::make_shared<BitmapData>()) { Resize(1, 1); }

WindowSurface::~WindowSurface() = default;

void WindowSurface::Resize(int width, int height) {
  width = width < 1 ? 1 : width;
  height = height < 1 ? 1 : height;
  if (data_->image.width() == width && data_->image.height() == height) return;
  // Widened before multiplying: 65536 x 65536 would overflow an int.
  if (static_cast<long long>(width) * height > kMaxPicturePixels) return;
  QImage image(width, height, kBitmapFormat);
  if (image.isNull()) return;
  image.fill(0xFFFFFFFFu);
  if (!data_->image.isNull()) {
    QPainter painter(&image);
    // Source mode copies the old pixels unchanged, alpha included, instead of blending them into
    // the white fill.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, data_->image);
  }
  // Contexts still open keep drawing into the old pixels.
  data_ = std::make_shared<BitmapData>();
  data_->image = std::move(image);
}

int WindowSurface::Width() const { return data_->image.width(); }
int WindowSurface::Height() const { return data_->image.height(); }

void WindowSurface::SetChangeHandler(std::function<void(const RECT&)> handler) {
  handler_ = std::move(handler);
}

void WindowSurface::NotifyChanged(const RECT& area) {
  if (handler_) handler_(area);
}
