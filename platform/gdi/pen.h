#pragma once
#include "platform/windows_types.h"

// What a pen draws with. A style outside the known ones (the border codes 100 and up) draws solid.
struct PenValue {
  int style = 0;
  int width = 1;
  COLORREF colour = 0;
};

class CPen {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
  CPen(const CPen&) = delete;
  CPen& operator=(const CPen&) = delete;

  BOOL CreatePen(int style, int width, COLORREF colour);
  BOOL DeleteObject();
  bool IsValid() const { return valid_; }
  const PenValue& Value() const { return value_; }

 private:
  PenValue value_;
  bool valid_ = false;
};
