/*
 * Implements pixel regions on top of QRegion, translating between rectangles whose right and
 * bottom edges are exclusive and Qt's own. A region without data is distinct from an empty one:
 * the first reports ERROR, the second NULLREGION. The create calls and SetRectRgn supply the data,
 * CombineRgn can also do so for its target, and DeleteObject drops it.
 */
#include "platform/gdi/region.h"

#include <QPolygon>
#include <vector>

#include "platform/gdi/gdi_constants.h"
#include "platform/gdi/internal/qt_handles.h"

namespace {

// Left 10 and right 20 give width 10, covering pixels 10 to 19. Reversed or equal edges give an
// empty rectangle instead of being swapped.
QRect ToQRect(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return QRect();
  return QRect(left, top, right - left, bottom - top);
}

}  // namespace

const QRegion& RegionOf(const CRgn& region) {
  // Static, so the reference returned for a region without data stays valid after the call.
  static const QRegion empty;
  return region.GetHandle() ? region.GetHandle()->region : empty;
}

CRgn::CRgn() = default;
CRgn::~CRgn() = default;

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
  data_ = std::make_unique<RegionData>();
  SetRectRgn(left, top, right, bottom);
  return TRUE;
}

BOOL CRgn::CreateRectRgnIndirect(const RECT* rect) {
  if (!rect) return FALSE;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom) {
  data_ = std::make_unique<RegionData>();
  data_->region = QRegion(ToQRect(left, top, right, bottom), QRegion::Ellipse);
  return TRUE;
}

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count) {
  if (!points || count < 3) return FALSE;
  QPolygon polygon;
  for (int i = 0; i < count; ++i) polygon << QPoint(points[i].x, points[i].y);
  data_ = std::make_unique<RegionData>();
  data_->region = QRegion(polygon, Qt::OddEvenFill);
  return TRUE;
}

void CRgn::SetRectRgn(int left, int top, int right, int bottom) {
  // This also works on a region that was never created or has been deleted, which then becomes
  // valid.
  if (!data_) data_ = std::make_unique<RegionData>();
  data_->region = QRegion(ToQRect(left, top, right, bottom));
}

int CRgn::Kind() const {
  if (!data_) return ERROR;
  if (data_->region.isEmpty()) return NULLREGION;
  return data_->region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CRgn::CombineRgn(const CRgn* first, const CRgn* second, int mode) {
  if (!first || !first->data_) return ERROR;
  // A copy does not look at the second region, which is why CopyRgn can pass null for it.
  if (mode != RGN_COPY && (!second || !second->data_)) return ERROR;
  QRegion a = first->data_->region;
  // The result is built apart from data_, so the target may also be one of the sources, and an
  // unknown mode leaves it unchanged.
  QRegion result;
  switch (mode) {
    case RGN_AND: result = a.intersected(second->data_->region); break;
    case RGN_OR: result = a.united(second->data_->region); break;
    case RGN_XOR: result = a.xored(second->data_->region); break;
    case RGN_DIFF: result = a.subtracted(second->data_->region); break;
    case RGN_COPY: result = a; break;
    default: return ERROR;
  }
  if (!data_) data_ = std::make_unique<RegionData>();
  data_->region = result;
  return Kind();
}

int CRgn::CopyRgn(const CRgn* source) { return CombineRgn(source, nullptr, RGN_COPY); }

int CRgn::OffsetRgn(int dx, int dy) {
  if (!data_) return ERROR;
  data_->region.translate(dx, dy);
  return Kind();
}

int CRgn::GetRgnBox(RECT* rect) const {
  if (!data_ || !rect) return ERROR;
  QRect box = data_->region.boundingRect();
  // QRect's right and bottom name the last pixel inside, so 1 is added to make them exclusive: 10
  // to 19 comes back as 10 and 20. An empty region gives all zeros.
  if (box.isEmpty()) {
    *rect = RECT{};
  } else {
    *rect = RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
  }
  return Kind();
}

BOOL CRgn::PtInRegion(int x, int y) const {
  return data_ && data_->region.contains(QPoint(x, y));
}

BOOL CRgn::RectInRegion(const RECT* rect) const {
  if (!data_ || !rect) return FALSE;
  return data_->region.intersects(ToQRect(rect->left, rect->top, rect->right, rect->bottom));
}

BOOL CRgn::DeleteObject() {
  if (!data_) return FALSE;
  // From here on the region counts as having no data, so a second delete answers FALSE.
  data_.reset();
  return TRUE;
}
