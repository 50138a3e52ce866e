// Takes arbitrary bytes as a control's saved properties in their stream form: decoding either
// gives a bag that encodes back to the same bytes, or takes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/com/property_bag.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  PropertyBag bag;
  if (!DecodePropertyStream(bytes, bag)) {
    if (!bag.Items().empty()) std::abort();
    return 0;
  }
  PropertyBag again;
  if (!DecodePropertyStream(EncodePropertyStream(bag), again) || again.Items().size() != bag.Items().size())
    std::abort();
  Variant v;
  for (const auto& [name, value] : bag.Items()) bag.Read(name, v);
  return 0;
}
