// Loads arbitrary text as an inline localisation document and looks keys up in what loaded: the
// key and element path of each entry, as callers spell them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/localization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A text without the root's start tag would be taken as a path.
  std::string text = "<localization>" + std::string(reinterpret_cast<const char*>(data), size);
  Localization table;
  table.Load(text.c_str(), (size & 1) ? "fr" : "", (size & 2) != 0);
  if (!table.LastLoadSucceeded()) return 0;
  int looked = 0;
  for (const CString& key : table.GetKeys()) {
    (void)table.GetString((" " + key.str() + " ").c_str(), "");
    if (++looked == 64) break;
  }
  (void)table.GetString("message-box/button-ok", "OK");
  return 0;
}
