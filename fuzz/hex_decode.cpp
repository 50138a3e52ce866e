// Decodes arbitrary text as hexadecimal, with the length given and with it found.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/encoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  for (int length : {static_cast<int>(size), -1}) {
    unsigned char* out = nullptr;
    int outLength = 0;
    HexDecode(text.c_str(), length, &out, &outLength);
    if (outLength < 0 || (outLength > 0 && !out)) __builtin_trap();
    delete[] out;
  }
  return 0;
}
