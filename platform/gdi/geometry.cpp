/*
 * Rectangle arithmetic on half-open rectangles, plus a scaling division that rounds. The free
 * functions accept null pointers and report them through their result, and the CRect methods build
 * on them. Emptiness is decided in IsRectEmpty alone, which intersection and union both rely on.
 */
#include "platform/gdi/geometry.h"

#include <algorithm>
#include <cstdint>

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
  if (!rect) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(RECT* rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL OffsetRect(RECT* rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return TRUE;
}

BOOL InflateRect(RECT* rect, int dx, int dy) {
  if (!rect) return FALSE;
  // Each side moves, so the width changes by twice dx. Negative values shrink, and can leave the
  // edges reversed, which counts as empty.
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
  return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) {
  return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL PtInRect(const RECT* rect, POINT p) {
  return rect && p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom;
}

// Compares coordinates, so two empty rectangles at different places are unequal; a null on either
// side gives FALSE, even when both are null.
BOOL EqualRect(const RECT* a, const RECT* b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
         a->bottom == b->bottom;
}

BOOL IntersectRect(RECT* result, const RECT* a, const RECT* b) {
  if (!result) return FALSE;
  if (!a || !b) {
    SetRectEmpty(result);
    return FALSE;
  }
  // Built in a local so that result may be the same rectangle as a or b. Rectangles that only
  // touch, such as 0 to 10 and 10 to 20, give left 10 and right 10, which is empty.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    SetRectEmpty(result);
    return FALSE;
  }
  *result = r;
  return TRUE;
}

BOOL UnionRect(RECT* result, const RECT* a, const RECT* b) {
  if (!result || !a || !b) return FALSE;
  // An empty rectangle adds nothing, wherever its coordinates lie. When both are empty the result
  // is a copy of b and the return is FALSE.
  if (IsRectEmpty(a)) {
    *result = *b;
  } else if (IsRectEmpty(b)) {
    *result = *a;
  } else {
    *result = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                   std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
  }
  return !IsRectEmpty(result);
}

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  std::int64_t product = static_cast<std::int64_t>(number) * numerator;
  std::int64_t d = denominator;
  // The sign is set aside and the division done on magnitudes, so adding half the divisor rounds
  // away from zero both ways: -5 * 1 / 2 becomes (5 + 1) / 2 = 3, then -3.
  bool negative = (product < 0) != (d < 0);
  std::uint64_t p = product < 0 ? -static_cast<std::uint64_t>(product) : product;
  std::uint64_t q = d < 0 ? -static_cast<std::uint64_t>(d) : d;
  std::uint64_t result = (p + q / 2) / q;
  // A negative result may reach one further than a positive one, down to -2147483648. Beyond the
  // range the answer is -1, which a caller cannot tell from a true quotient of -1.
  if (result > 0x7FFFFFFFu + (negative ? 1u : 0u)) return -1;
  return negative ? static_cast<int>(-static_cast<std::int64_t>(result)) : static_cast<int>(result);
}

CRect::CRect(POINT topLeft, SIZE size) {
  left = topLeft.x;
  top = topLeft.y;
  right = topLeft.x + size.cx;
  bottom = topLeft.y + size.cy;
}

// Swaps reversed edges, since a rectangle with right below left would otherwise count as empty.
void CRect::NormalizeRect() {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}
