#pragma once
#include <string>

#include "foundation/interned_text.h"

#include "platform/windows_types.h"

// The font an element asks for; layout fills it from the style.
struct FontRequest {
  LONG height = 0;
  LONG weight = 0;
  // The weight was given by a declaration or the tag, or inherited from one: only then is a light
  // weight drawn light. The weight of nobody's choice (0 stored as 100, a reset or withdrawn
  // weight) draws the regular face.
  bool weightChosen = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  bool valid = false;
  BYTE charSet = 0;
  // Whole: a long family name selects its own font. Stored once for all the requests that name it.
  InternedText<std::string> faceName;

  // Field by field: any difference makes the font again.
  bool operator==(const FontRequest&) const = default;
};
