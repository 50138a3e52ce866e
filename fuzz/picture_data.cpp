// Loads arbitrary bytes as a picture (every format the holder reads) and draws what loaded.
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/picture.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Set before the application object is built, since Qt chooses its platform plugin then; the 0
  // keeps a value already in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Static, so the one instance lasts through every later input.
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, 32, 32);
  dc.SelectObject(&bitmap);
  Picture picture;
  picture.keepAspect = 1;
  if (picture.LoadFromMemory(data, static_cast<int>(size), &dc)) {
    // The target covers the whole 32 by 32 bitmap.
    RECT target{0, 0, 32, 32};
    picture.Draw(&target, nullptr, &dc, 0, 0);
  }
  return 0;
}
