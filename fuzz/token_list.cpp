// Splits arbitrary text in every mode and walks the items.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/str_buf.h"
#include "foundation/token_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const char separators[] = {';', ',', ' ', '=', '.'};
  // The array holds single characters without a closing zero, so its sizeof is the count, 5: a
  // first byte of 7 gives index 2, the space.
  char separator = separators[data[0] % sizeof(separators)];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  for (int mode = 0; mode <= 3; ++mode) {
    TokenList list;
    list.Parse(text.c_str(), mode, separator);
    list.Rewind();
    StrBuf name(0), value(0);
    // The body is empty because Next itself is under test.
    while (list.Next(name, value)) {
    }
  }
  return 0;
}
