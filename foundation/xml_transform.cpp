/*
 * Runs XSLT over XML held in a string or a document. TransformXML parses the stylesheet, compiles
 * it into a template and gets a processor from it, which takes the parameters, the source and the
 * time limit before it runs; a failure at one step ends the call. FilterXMLByLanguage goes the
 * same way with a fixed stylesheet and loads the output back into the caller's document. In both,
 * the caller's data is replaced only at the last step, and exceptions become FALSE.
 */
#include "foundation/xml_transform.h"

#include <string>

#include "platform/xml/xsl_template.h"

namespace {

// FormatParseFailure must pass its arguments in the order of these placeholders: reason, line,
// position, source text.
const char* kParseFailure =
    "Failed to parse XSLT document<br />Reason: %s<br />Line: %lu<br>Position:%lu<br />Text:%s";
const char* kException = "Exception occured in TransformXML";

void FormatParseFailure(CString& errorText, const XmlParseError& error) {
  errorText.Format(kParseFailure, error.reason.c_str(), static_cast<unsigned long>(error.line),
                   static_cast<unsigned long>(error.linepos), error.srcText.c_str());
}

// Whitespace is kept in both documents: the spaces between inline elements are content, and a
// stylesheet that wants them gone says so with xsl:strip-space.
XmlDocument NewDocument() {
  XmlDocument document = XmlDocument::Create();
  // Loading must be finished when the load call returns, since its result and parse error are read
  // at once.
  document.setAsync(false);
  document.setPreserveWhiteSpace(true);
  return document;
}

bool LoadSource(XmlDocument& document, const std::string& text) {
  // FF FE marks UTF-16LE, which goes in as bytes. The casts matter where char is signed: the byte
  // 0xFF would be -1 there and never equal 0xFF.
  if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF &&
      static_cast<unsigned char>(text[1]) == 0xFE)
    return document.loadBytes(text);
  return document.loadXML(text);
}

// The language is a parameter of this fixed text, never part of it.
const char* kLanguageFilter =
    "<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" version=\"1.0\">"
    "<xsl:output method=\"xml\" indent=\"no\" omit-xml-declaration=\"yes\"/>"
    "<xsl:param name=\"lang\"/>"
    "<xsl:template match=\"/\"><xsl:apply-templates/></xsl:template>"
    "<xsl:template match=\"*\">"
    "<xsl:if test=\"lang($lang) or (not(lang($lang)) and string(@xml:lang) = '')\">"
    "<xsl:element name=\"{name()}\" namespace=\"{namespace-uri()}\">"
    "<xsl:copy-of select=\"@*[name() != 'xml:lang']\"/>"
    "<xsl:apply-templates/>"
    "</xsl:element>"
    "</xsl:if>"
    "</xsl:template>"
    "</xsl:stylesheet>";

}  // namespace

BOOL TransformXML(CString& text, const CString& stylesheet, CString& errorText,
                  const CMapStringToString* parameters, int timeLimit) {
  try {
    XslTemplate xslt = XslTemplate::Create();
    if (!xslt) {
      errorText.Empty();
      return FALSE;
    }
    XmlDocument sheet = NewDocument();
    if (!sheet.loadXML(stylesheet.str())) {
      FormatParseFailure(errorText, sheet.parseError());
      return FALSE;
    }
    std::string reason;
    // A stylesheet can be well-formed XML and still not be valid XSLT; that shows up here, with a
    // reason but no line or position.
    if (!xslt.setStylesheet(sheet, &reason)) {
      errorText = "Failed to compile XSLT document<br />Reason: " + reason;
      return FALSE;
    }
    XslProcessor processor = xslt.createProcessor();
    if (!processor) return FALSE;
    XmlDocument source = NewDocument();
    if (!LoadSource(source, text.str())) {
      FormatParseFailure(errorText, source.parseError());
      return FALSE;
    }
    if (parameters) {
      for (const auto& [name, value] : *parameters) {
        if (!processor.addParameter(name.str(), value.str(), "")) {
          errorText = kException;
          return FALSE;
        }
      }
    }
    processor.setInput(source);
    processor.setTimeLimit(std::chrono::milliseconds(timeLimit));
    if (!processor.transform()) {
      errorText = "Failed to transform XML document<br />Reason: " + processor.error();
      return FALSE;
    }
    // text is written only here, so after a failed step it still holds the source.
    text = processor.output();
    return TRUE;
  } catch (...) {
    errorText = kException;
    return FALSE;
  }
}

// With "de", an element marked "de-AT" stays, because XPath's lang() accepts sublanguages, and one
// marked "en" goes with everything inside it. Text passes through XSLT's built-in rule, while
// comments and processing instructions are left out. A null language is passed as an empty string.
BOOL FilterXMLByLanguage(XmlDocument& document, const char* language) {
  if (!document) return FALSE;
  try {
    XmlDocument sheet = XmlDocument::Create();
    sheet.setValidateOnParse(false);
    if (!sheet.loadXML(kLanguageFilter) || !sheet.documentElement()) return FALSE;
    XslTemplate xslt = XslTemplate::Create();
    if (!xslt.setStylesheet(sheet)) return FALSE;
    XslProcessor processor = xslt.createProcessor();
    if (!processor.addParameter("lang", language ? language : "")) return FALSE;
    processor.setInput(document);
    if (!processor.transform()) return FALSE;
    // The output is a finished string by now, so the document that served as input can be loaded
    // over.
    return document.loadXML(processor.output()) ? TRUE : FALSE;
  } catch (...) {
    return FALSE;
  }
}
