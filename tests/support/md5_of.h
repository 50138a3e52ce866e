#pragma once
#include <cstring>
#include <string>

#include "foundation/encoders.h"

// Md5Hex of a text as a string: the name a URL has in the download cache.
inline std::string Md5Of(const char* text) {
  char* digest = Md5Hex(text, static_cast<int>(std::strlen(text)));
  std::string result = digest;
  delete[] digest;
  return result;
}
