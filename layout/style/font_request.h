#pragma once
#include <string>

#include "foundation/interned_text.h"

#include "platform/windows_types.h"

// The font an element asks for; layout fills it from the style.
struct FontRequest {
  LONG height = 0;
  LONG weight = 0;
  BOOL italic = FALSE;
  BOOL underline = FALSE;
  BOOL strikeOut = FALSE;
  BYTE charSet = 0;
  // Whole: a long family name selects its own font. Stored once for all the requests that name it.
  InternedText<std::string> faceName;
  BOOL valid = FALSE;
};
