#pragma once
#include <memory>

#include "platform/gdi/geometry.h"

struct RegionData;

// A set of pixels made of rectangles and polygons.
class CRgn {
 public:
  CRgn();
  ~CRgn();
  CRgn(const CRgn&) = delete;
  CRgn& operator=(const CRgn&) = delete;

  BOOL CreateRectRgn(int left, int top, int right, int bottom);
  BOOL CreateRectRgnIndirect(const RECT* rect);
  BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
  // Alternate filling; FALSE for fewer than three points.
  BOOL CreatePolygonRgn(const POINT* points, int count);
  void SetRectRgn(int left, int top, int right, int bottom);
  // The region becomes the combination of two others (RGN_AND ... RGN_COPY); returns the kind of
  // the result (NULLREGION, SIMPLEREGION, COMPLEXREGION) or ERROR.
  int CombineRgn(const CRgn* first, const CRgn* second, int mode);
  int CopyRgn(const CRgn* source);
  int OffsetRgn(int dx, int dy);
  int GetRgnBox(RECT* rect) const;
  BOOL PtInRegion(int x, int y) const;
  BOOL RectInRegion(const RECT* rect) const;
  BOOL DeleteObject();
  bool IsValid() const { return data_ != nullptr; }
  // The opaque handle the drawing calls read.
  const RegionData* GetHandle() const { return data_.get(); }

 private:
  int Kind() const;
  std::unique_ptr<RegionData> data_;
};
