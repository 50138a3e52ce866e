#pragma once
#include <string>

#include "platform/windows_types.h"

// Small value records an element carries: all geometry is in integer device pixels.

struct ElementRect {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
  LONG Width() const { return right - left; }
  LONG Height() const { return bottom - top; }
  bool Contains(LONG x, LONG y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  friend bool operator==(const ElementRect&, const ElementRect&) = default;
};

struct ElementPoint {
  LONG x = 0;
  LONG y = 0;
  friend bool operator==(const ElementPoint&, const ElementPoint&) = default;
};

// The font an element asks for; layout fills it from the style.
struct FontRequest {
  LONG height = 0;
  LONG weight = 0;
  BOOL italic = FALSE;
  BOOL underline = FALSE;
  BOOL strikeOut = FALSE;
  BYTE charSet = 0;
  std::string faceName;  // cut to 29 bytes on a character boundary by whoever fills it
  BOOL valid = FALSE;
};
