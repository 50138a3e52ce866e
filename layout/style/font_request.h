#pragma once
#include <string>

#include "platform/windows_types.h"

// The font an element asks for; layout fills it from the style.
struct FontRequest {
  LONG height = 0;
  LONG weight = 0;
  BOOL italic = FALSE;
  BOOL underline = FALSE;
  BOOL strikeOut = FALSE;
  BYTE charSet = 0;
  std::string faceName;  // whole: a long family name selects its own font
  BOOL valid = FALSE;
};
