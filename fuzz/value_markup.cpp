// Runs the checks of markup a host gives the control over arbitrary text: the stray-ampersand
// repair (which must leave nothing more to repair), the source validation, and the host's PARAM
// reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "control/markup_checks.h"
#include "host/host_params.h"
#include "platform/cstring.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CString repaired(text);
  EscapeStrayAmpersands(repaired);
  // A second run finds nothing left, unless it removes a second document type declaration.
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  CString again = repaired;
  EscapeStrayAmpersands(again);
  if (lower.find("doctype") == std::string::npos && again != repaired) __builtin_trap();
  const SourceCheck check = CheckSourceText(CString(text));
  if (!check.wellFormed && check.line < 0) __builtin_trap();
  check.Report();
  const HostParams params = ParseHostParams(text);
  for (const HostParam& p : params.params)
    if (p.name.empty()) __builtin_trap();
  return 0;
}
