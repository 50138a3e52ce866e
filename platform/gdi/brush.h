#pragma once
#include <memory>

#include "platform/windows_types.h"

class CBitmap;
struct BitmapData;

// What a brush fills with: a solid colour, a hatch in a colour (the gaps in the context's
// background colour when its mode is opaque), a tiled copy of a bitmap, or nothing.
struct BrushValue {
  enum Kind { kSolid, kHatch, kPattern, kNull };
  Kind kind = kSolid;
  COLORREF colour = 0xFFFFFF;
  int hatch = 0;
  std::shared_ptr<BitmapData> pattern;
};

class CBrush {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
  CBrush(const CBrush&) = delete;
  CBrush& operator=(const CBrush&) = delete;

  BOOL CreateSolidBrush(COLORREF colour);
  // FALSE for a style outside HS_HORIZONTAL to HS_DIAGCROSS.
  BOOL CreateHatchBrush(int style, COLORREF colour);
  // Keeps its own copy of the pixels: the bitmap may be deleted afterwards.
  BOOL CreatePatternBrush(CBitmap* bitmap);
  BOOL DeleteObject();
  bool IsValid() const { return valid_; }
  const BrushValue& Value() const { return value_; }

 private:
  BrushValue value_;
  bool valid_ = false;
};
