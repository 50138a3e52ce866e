#pragma once
#include <memory>

#include "platform/windows_types.h"

class CDC;
struct BitmapData;

struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 0;
  WORD bmBitsPixel = 0;
  void* bmBits = nullptr;
};

// A bitmap: 32 bits a pixel with alpha, stored top-down, each pixel premultiplied 0xAARRGGBB
// (in memory the bytes blue, green, red, alpha). A device context keeps the pixels it draws into
// alive, so deleting a selected bitmap leaves the context drawing into a detached copy.
class CBitmap {
 public:
  CBitmap();
  ~CBitmap();
  CBitmap(const CBitmap&) = delete;
  CBitmap& operator=(const CBitmap&) = delete;

  // Opaque black pixels. FALSE for a size below 1, above 2^28 pixels, or one the memory cannot
  // hold.
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
  // Transparent pixels (all bytes 0) whose rows the caller fills through GetDIBRow.
  BOOL CreateDIBSection(int width, int height);
  // Row y from the top; null outside the bitmap.
  DWORD* GetDIBRow(int y);
  int GetBitmap(BITMAP* info) const;
  int Width() const;
  int Height() const;
  BOOL DeleteObject();
  bool IsValid() const { return data_ != nullptr; }
  // The opaque handle the drawing calls read.
  const std::shared_ptr<BitmapData>& GetHandle() const { return data_; }

 private:
  BOOL Create(int width, int height, DWORD fill);
  std::shared_ptr<BitmapData> data_;
};
