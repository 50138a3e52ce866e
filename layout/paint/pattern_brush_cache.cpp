/*
 * Paints a small bitmap pixel by pixel for a pattern not yet held, turns it into a brush and hands
 * that same brush out on later requests.
 */
#include "layout/paint/pattern_brush_cache.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"

namespace {

constexpr COLORREF kGap = 0xFFFFFF;
constexpr int kSize = 8;

// Whether the i-th pixel along the line (0 to 63) takes the colour.
bool IsSet(int type, int i) {
  switch (type) {
    case 2: return i % 4 < 2;  // dashes of two pixels
    case 1: return i % 8 < 6;  // long dashes
    default: return true;
  }
}

}  // namespace

// Defined here, where CBrush is complete, because the map's unique_ptr must be able to delete it.
PatternBrushCache::PatternBrushCache() = default;
PatternBrushCache::~PatternBrushCache() = default;

CBrush* PatternBrushCache::Get(CDC* dc, int type, COLORREF colour, int orientation) {
  auto key = std::make_tuple(type, colour, orientation);
  auto found = brushes_.find(key);
  if (found != brushes_.end()) return found->second.get();
  CDC memory;
  CBitmap bitmap;
  if (!memory.CreateCompatibleDC(dc) || !bitmap.CreateCompatibleBitmap(dc, kSize, kSize)) return nullptr;
  CBitmap* previous = memory.SelectObject(&bitmap);
  for (int i = 0; i < kSize * kSize; ++i) {
    // With the orientation set, i = 10 is column 2, row 1; without it, column 1, row 2.
    int column = orientation ? i % kSize : i / kSize;
    int row = orientation ? i / kSize : i % kSize;
    memory.SetPixel(column, row, IsSet(type, i) ? colour : kGap);
  }
  // The bitmap leaves the context before it becomes a brush and is destroyed.
  memory.SelectObject(previous);
  auto brush = std::make_unique<CBrush>();
  if (!brush->CreatePatternBrush(&bitmap)) return nullptr;
  return brushes_.emplace(key, std::move(brush)).first->second.get();
}

// Pointers handed out by Get dangle after this.
void PatternBrushCache::Clear() { brushes_.clear(); }
