// Runs an arbitrary stylesheet over an arbitrary document: the text before the first zero byte
// is the document, the rest the stylesheet. Files and the network stay out of reach.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/xml_transform.h"
#include "platform/collections.h"
#include "platform/cstring.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t cut = input.find('\0');
  if (cut == std::string::npos) return 0;
  CString text(input.substr(0, cut));
  CString stylesheet(input.substr(cut + 1));
  CString error;
  CMapStringToString parameters;
  parameters.SetAt("lang", "en");
  parameters.SetAt("quote", "it's \"quoted\"");
  TransformXML(text, stylesheet, error, &parameters);
  return 0;
}
