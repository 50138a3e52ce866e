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
  std::string faceName;  // cut to 29 bytes on a character boundary by whoever fills it
  BOOL valid = FALSE;
};
