// Loads arbitrary text as an XML document and walks the text and markup of what loaded.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/xml_helpers.h"
#include "platform/cstring.h"
#include "platform/xml/xml_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CString text(std::string(reinterpret_cast<const char*>(data), size));
  XmlDocument document;
  CString error;
  if (LoadXMLDocument(document, text, &error)) {
    XmlNodeList nodes;
    SelectNodes(document.documentElement(), "//*", nodes);
    (void)document.documentElement().text();
    (void)document.xml();
  }
  return 0;
}
