#pragma once
#include <cstddef>
#include <memory>

#include "platform/gdi/geometry.h"

class CBitmap;
class CDC;
struct BitmapData;

// A loaded picture, standing in for the system's picture objects: its pixels (with alpha) and
// its size in HIMETRIC units (0.01 mm), taken at 96 pixels per inch.
class OlePicture {
 public:
  explicit OlePicture(std::shared_ptr<BitmapData> pixels);
  ~OlePicture();
  OlePicture(const OlePicture&) = delete;
  OlePicture& operator=(const OlePicture&) = delete;

  LONG get_Width() const { return himetricWidth_; }
  LONG get_Height() const { return himetricHeight_; }
  int PixelWidth() const;
  int PixelHeight() const;
  // Draws the source part, given in HIMETRIC with y counted up from the bottom edge, scaled to
  // the destination and blended by the picture's alpha. A negative source height runs downwards,
  // so (0, height) with minus the height draws the picture upright; a positive one draws it
  // upside down.
  BOOL Render(CDC* dc, int x, int y, int cx, int cy, LONG xSrc, LONG ySrc, LONG cxSrc, LONG cySrc,
              const RECT* bounds);

 private:
  std::shared_ptr<BitmapData> pixels_;
  LONG himetricWidth_;
  LONG himetricHeight_;
};

// The system picture loader's stand-in: BMP, GIF, JPEG and icons through Qt's readers. Null for
// any other data (PNG included, which has its own decoder; metafiles cannot be read here), for
// data that does not decode and for a size beyond the picture limits.
std::unique_ptr<OlePicture> OleLoadPicture(const BYTE* data, size_t size);
// A picture that takes over the bitmap's pixels (the bitmap is left empty); null without pixels.
std::unique_ptr<OlePicture> OleCreatePictureIndirect(CBitmap* bitmap);
