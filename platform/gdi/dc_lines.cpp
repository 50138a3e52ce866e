// Lines and shapes of the device context.
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/gdi/internal/dc_impl.h"

namespace {

// On and off runs of the dashed styles, in pixels.
std::vector<int> DashPattern(int style) {
  // Even entries are drawn and odd ones skipped. Each list has an even length, so that still holds
  // after DrawLine wraps round to the first entry. Other styles give an empty list, which means a
  // solid line.
  switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
  }
}

// Wide lines are solid whatever the pen's dash style, and the round caps and joins close the
// corners between segments that are drawn one by one.
QPen WidePen(const PenValue& pen) {
  QPen wide(QColor::fromRgb(ToQRgb(pen.colour)), pen.width, Qt::SolidLine, Qt::RoundCap,
            Qt::RoundJoin);
  return wide;
}

}  // namespace

// The shared line routine of LineTo, Polyline, Polygon, Rectangle and AngleArc. The caller must
// have started the painter with Begin. It replaces the painter's pen, and a null pen or a line of
// no length draws nothing.
void CDC::Impl::DrawLine(QPainter& painter, QPoint from, QPoint to, const PenValue& pen) {
  if (pen.style == PS_NULL || from == to) return;
  if (pen.width > 1) {
    painter.setPen(WidePen(pen));
    painter.drawLine(from, to);
    // A wide line spreads to both sides of its path, so the reported rectangle is padded by half
    // the width and one more pixel: 3 for a width of 5.
    int grow = pen.width / 2 + 1;
    Changed(QRect(from, to).normalized().adjusted(-grow, -grow, grow, grow));
    return;
  }
  // Bresenham, leaving out the end point as the platform's lines do.
  std::vector<int> dashes = DashPattern(pen.style);
  // Both counters start at zero on each call, so every segment begins with a full drawn run.
  size_t dash = 0;
  int run = 0;
  QPolygon points;
  int x = from.x(), y = from.y();
  int dx = std::abs(to.x() - x), sx = x < to.x() ? 1 : -1;
  int dy = -std::abs(to.y() - y), sy = y < to.y() ? 1 : -1;
  // err holds the balance between the two axes; dy is kept negative so that one sum serves all
  // directions. From (0, 0) to (4, 2) err starts at 2, and the loop gives (0, 0), (1, 1), (2, 1)
  // and (3, 2), stopping before (4, 2).
  int err = dx + dy;
  while (x != to.x() || y != to.y()) {
    if (dashes.empty() || dash % 2 == 0) points << QPoint(x, y);
    if (!dashes.empty() && ++run == dashes[dash]) {
      run = 0;
      dash = (dash + 1) % dashes.size();
    }
    // Both tests must use the value from before either step, since the first one changes err. When
    // both pass, the line moves diagonally.
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  QPen thin(QColor::fromRgb(ToQRgb(pen.colour)), 1);
  // A cosmetic pen stays one pixel wide under any painter transform.
  thin.setCosmetic(true);
  painter.setPen(thin);
  painter.drawPoints(points);
  Changed(QRect(from, to).normalized());
}

CPoint CDC::MoveTo(int x, int y) {
  CPoint previous(impl_->state.position);
  impl_->state.position = POINT{x, y};
  return previous;
}

CPoint CDC::GetCurrentPosition() const { return CPoint(impl_->state.position); }

BOOL CDC::LineTo(int x, int y) {
  Impl& d = *impl_;
  QPainter painter;
  if (!d.Begin(painter)) return FALSE;
  d.DrawLine(painter, QPoint(d.state.position.x, d.state.position.y), QPoint(x, y), d.state.pen);
  // The position moves only after Begin has succeeded; a failed call leaves it where it was.
  d.state.position = POINT{x, y};
  return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  Impl& d = *impl_;
  QPainter painter;
  if (!d.Begin(painter)) return FALSE;
  // A segment leaves out its end, which the next one draws as its start, so inner corners are not
  // drawn twice by thin pens. The last point of the whole line stays undrawn. The current position
  // is neither used nor moved.
  for (int i = 1; i < count; ++i)
    d.DrawLine(painter, QPoint(points[i - 1].x, points[i - 1].y), QPoint(points[i].x, points[i].y),
               d.state.pen);
  return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  Impl& d = *impl_;
  QPainter painter;
  if (!d.Begin(painter)) return FALSE;
  QPolygon polygon;
  for (int i = 0; i < count; ++i) polygon << QPoint(points[i].x, points[i].y);
  if (d.state.brush.kind != BrushValue::kNull) {
    // The fill is painted without a pen because the outline follows through DrawLine, which must
    // come second to lie on top.
    painter.setPen(Qt::NoPen);
    painter.setBrush(d.MakeBrush(d.state.brush));
    painter.drawPolygon(polygon, Qt::OddEvenFill);
    d.Changed(polygon.boundingRect());
  }
  // The modulo joins the last point to the first: with three points the segments are 0-1, 1-2 and
  // 2-0.
  for (int i = 0; i < count; ++i)
    d.DrawLine(painter, polygon[i], polygon[(i + 1) % count], d.state.pen);
  return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
  Impl& d = *impl_;
  QPainter painter;
  if (!d.Begin(painter)) return FALSE;
  QRect r = ToQRect(RECT{left, top, right, bottom});
  if (r.isEmpty()) return TRUE;
  if (d.state.brush.kind != BrushValue::kNull) {
    painter.fillRect(r, d.MakeBrush(d.state.brush));
    d.Changed(r);
  }
  // QRect's corner points are the last pixels inside it, so the outline of a thin pen stays within
  // the rectangle. Going round in order lets each side draw the corner the previous side left out.
  QPoint corners[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
  for (int i = 0; i < 4; ++i) d.DrawLine(painter, corners[i], corners[(i + 1) % 4], d.state.pen);
  return TRUE;
}

BOOL CDC::Rectangle(const RECT* rect) {
  return rect ? Rectangle(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
  Impl& d = *impl_;
  QPainter painter;
  if (!d.Begin(painter)) return FALSE;
  QRect r = ToQRect(RECT{left, top, right, bottom});
  if (r.isEmpty()) return TRUE;
  if (d.state.pen.style == PS_NULL) {
    painter.setPen(Qt::NoPen);
  } else {
    QPen pen(QColor::fromRgb(ToQRgb(d.state.pen.colour)), d.state.pen.width);
    if (d.state.pen.width <= 1) pen.setCosmetic(true);
    painter.setPen(pen);
  }
  painter.setBrush(d.state.brush.kind == BrushValue::kNull ? QBrush() : d.MakeBrush(d.state.brush));
  // Qt's outline with a one-pixel pen reaches one pixel past the given width and height, so both
  // are reduced by one to stay inside the rectangle.
  painter.drawEllipse(r.adjusted(0, 0, -1, -1));
  d.Changed(r);
  return TRUE;
}

BOOL CDC::Ellipse(const RECT* rect) {
  return rect ? Ellipse(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

BOOL CDC::AngleArc(int x, int y, DWORD radius, float startAngle, float sweepAngle) {
  Impl& d = *impl_;
  QPainter painter;
  if (!d.Begin(painter) || radius > 0x7FFFFFFF) return FALSE;
  constexpr double kPi = 3.14159265358979323846;
  double r = static_cast<double>(radius);
  // y is subtracted because device rows grow downwards: 0 degrees gives (x + r, y) and 90 degrees
  // gives (x, y - r).
  auto at = [&](double degrees) {
    double a = degrees * kPi / 180.0;
    return QPoint(x + static_cast<int>(std::lround(r * std::cos(a))),
                  y - static_cast<int>(std::lround(r * std::sin(a))));
  };
  QPoint current(d.state.position.x, d.state.position.y);
  QPoint start = at(startAngle);
  d.DrawLine(painter, current, start, d.state.pen);
  double length = std::fabs(sweepAngle) / 360.0 * 2 * kPi * r;
  // About one segment for two pixels of arc, within 8 and 4096. A radius of 100 and a sweep of 90
  // degrees give a length of 157 and so 78 steps. The sweep's sign is dropped for the length only;
  // a negative sweep still runs clockwise.
  int steps = std::max(8, std::min(4096, static_cast<int>(length / 2)));
  QPoint previous = start;
  for (int i = 1; i <= steps; ++i) {
    QPoint next = at(startAngle + sweepAngle * i / steps);
    d.DrawLine(painter, previous, next, d.state.pen);
    previous = next;
  }
  // The closing point of a full circle is its start, which the last segment leaves out.
  PenValue dot = d.state.pen;
  // Wide pens need no such point, as their round cap already covers the end.
  if (dot.style != PS_NULL && dot.width <= 1) {
    QPen thin(QColor::fromRgb(ToQRgb(dot.colour)), 1);
    thin.setCosmetic(true);
    painter.setPen(thin);
    painter.drawPoint(previous);
  }
  d.state.position = POINT{previous.x(), previous.y()};
  return TRUE;
}
