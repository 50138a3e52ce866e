/*
 * Describes a fill as a BrushValue that a device context copies when the brush is selected. A
 * refused hatch or pattern leaves the previous value in place.
 */
#include "platform/gdi/brush.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/gdi/internal/qt_handles.h"

BOOL CBrush::CreateSolidBrush(COLORREF colour) {
  value_ = BrushValue{BrushValue::kSolid, colour & 0x00FFFFFF, 0, nullptr};
  valid_ = true;
  return TRUE;
}

BOOL CBrush::CreateHatchBrush(int style, COLORREF colour) {
  if (style < HS_HORIZONTAL || style > HS_DIAGCROSS) return FALSE;
  value_ = BrushValue{BrushValue::kHatch, colour & 0x00FFFFFF, style, nullptr};
  valid_ = true;
  return TRUE;
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
  std::shared_ptr<BitmapData> source = bitmap ? BitmapDataOf(*bitmap) : nullptr;
  if (!source) return FALSE;
  auto copy = std::make_shared<BitmapData>();
  // An explicit deep copy, so later drawing into the source does not show in the pattern.
  copy->image = source->image.copy();
  value_ = BrushValue{BrushValue::kPattern, 0, 0, std::move(copy)};
  valid_ = true;
  return TRUE;
}

BOOL CBrush::DeleteObject() {
  if (!valid_) return FALSE;
  valid_ = false;
  // Also releases this brush's hold on the pattern pixels.
  value_ = BrushValue();
  return TRUE;
}
