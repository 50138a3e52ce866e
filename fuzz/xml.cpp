// Loads arbitrary text as an XML document and walks the text and markup of what loaded; runs the
// language filter over it (a transform of a copy with its entities replaced) and the prefix
// rewriter over the raw text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/xml_helpers.h"
#include "foundation/xml_transform.h"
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
    CString tag;
    BuildStartTag(document.documentElement(), tag);
    if (FilterXMLByLanguage(document, "en")) (void)document.xml();
  }
  ReplacePrefixColons(text);
  return 0;
}
