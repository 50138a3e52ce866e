#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/com/com_types.h"
#include "platform/cstring.h"
#include "platform/variant.h"

// The named values a host keeps for a control: the PARAM elements of an object tag, or another
// container's store. Names are compared without ASCII case; the spelling and the place of a
// name's first writing are kept, so a saved bag lists its names in the order they were written.
class PropertyBag {
 public:
  // S_OK with the value; E_INVALIDARG, with value left as it was, when the name is absent.
  HRESULT Read(const char* name, Variant& value) const;
  // A second write of a name replaces its value.
  HRESULT Write(const char* name, const Variant& value);
  bool Has(const char* name) const;
  const std::vector<std::pair<CString, Variant>>& Items() const { return items_; }
  void Clear();

 private:
  std::vector<std::pair<CString, Variant>> items_;
  std::unordered_map<std::string, size_t> index_;  // lower-cased name -> position in items_
};

// The stream form of a bag: "QNPB", the number of values, then each name and value, every
// count and length a 32-bit little-endian number and every text UTF-8. Decoding takes only a
// whole, well-formed stream: anything else answers false and leaves bag empty.
std::string EncodePropertyStream(const PropertyBag& bag);
bool DecodePropertyStream(std::string_view bytes, PropertyBag& bag);
