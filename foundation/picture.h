#pragma once
#include <cstddef>
#include <memory>

#include "platform/cstring.h"
#include "platform/gdi/geometry.h"
#include "platform/windows_types.h"

class CBitmap;
class CDC;
class ControlServices;
class OlePicture;
struct RequestInfo;

// One image for display: loaded from a URL, a file or bytes, drawn into a device context
// (optionally fitted into a rectangle) and rendered into a plain or a greyed bitmap. BMP, GIF,
// JPEG and icons go through the platform's picture loader, PNG through its PNG decoder; a PNG
// keeps its transparency and draws with it.
class Picture {
 public:
  Picture();
  virtual ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // Each load answers 1 when an image was loaded; a failed load leaves the holder empty.
  int LoadFromURL(const char* url, CDC* dc);
  int LoadFromFile(const char* path, CDC* dc);
  int LoadFromMemory(const BYTE* bytes, int size, CDC* dc);
  int LoadImageData(const BYTE* bytes, int size, CDC* dc);

  int GetWidth() const { return width; }
  int GetHeight() const { return height; }
  // 0 without a picture or a context.
  int Draw(const RECT* target, const RECT* source, CDC* dc, int x, int y);
  // The out bitmap becomes the picture on the colour (plain) or its greyed look; colour receives
  // the colour the bitmap actually holds. 0 without a bitmap or a context.
  int RenderToBitmap(CBitmap* out, CDC* dc, COLORREF& colour, int plain);

  // Set by the callers before loading. A URL is fetched through the owner (ControlServices::
  // Fetch), so the proxy and its password are the control's at fetch time; a picture keeps no
  // copy of them.
  int keepAspect = 0;
  ControlServices* owner = nullptr;
  // The identity a URL is fetched with: the owner's own when null; an empty block where the
  // owner's must not go.
  RequestInfo* identity = nullptr;

  // Byte size of the last image data loaded.
  int dataSize = 0;
  std::unique_ptr<OlePicture> picture;
  // Pixels at the resolution of the context given when loading.
  int width = 0;
  int height = 0;
  int himetricHeight = 0;
  int himetricWidth = 0;

 private:
  void Release();
  int LoadPng(const BYTE* bytes, size_t size);
};
