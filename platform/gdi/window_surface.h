#pragma once
#include <functional>
#include <memory>

#include "platform/gdi/geometry.h"

struct BitmapData;

// The pixels of a window's client area. A window context (CWindowDC) draws into them; the window
// shows them and learns through the change handler which part to show again.
class WindowSurface {
 public:
  WindowSurface();
  ~WindowSurface();
  WindowSurface(const WindowSurface&) = delete;
  WindowSurface& operator=(const WindowSurface&) = delete;

  // New pixels are white; the pixels that still fit are kept. A size above 2^28 pixels is
  // refused (the surface stays as it was).
  void Resize(int width, int height);
  int Width() const;
  int Height() const;
  void SetChangeHandler(std::function<void(const RECT&)> handler);
  void NotifyChanged(const RECT& area);
  const std::shared_ptr<BitmapData>& GetHandle() const { return data_; }

 private:
  std::shared_ptr<BitmapData> data_;
  std::function<void(const RECT&)> handler_;
};
