// Loads arbitrary text as an XML document and walks the text and markup of what loaded; runs the
// language filter over it (a transform of a copy with its entities replaced) and the prefix
// rewriter over the raw text. A document that is a stylesheet is also run over a small page, so
// that its reads of files and addresses meet the transform's refusals. Seeds: fuzz/seeds/xml,
// dictionary fuzz/xml.dict.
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
    if (text.str().find("http://www.w3.org/1999/XSL/Transform") != std::string::npos) {
      CString page("<html xml:lang='en'><body><p id='a'>x</p></body></html>");
      CString transformError;
      TransformXML(page, text, transformError);
    }
  }
  ReplacePrefixColons(text);
  return 0;
}
