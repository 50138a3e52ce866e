#pragma once
#include "platform/collections.h"
#include "platform/cstring.h"
#include "platform/windows_types.h"
#include "platform/xml/xml_document.h"

// Runs the stylesheet over text (in: source markup, out: the result), the parameters given as
// string values. 1 on success; 0 with errorText on failure: "Failed to parse XSLT document<br />
// Reason: ...<br />Line: n<br>Position:n<br />Text:..." for a stylesheet or source that does not
// parse, "Exception occured in TransformXML" for an unexpected failure. Files and the network
// are out of reach of the stylesheet. With a time limit (milliseconds, above 0) a transform
// that runs longer is stopped and fails.
BOOL TransformXML(CString& text, const CString& stylesheet, CString& errorText,
                  const CMapStringToString* parameters = nullptr, int timeLimit = 0);

// Keeps the elements of the language (xml:lang matching it, or no xml:lang at all) with their
// content, drops the others, and removes every xml:lang attribute; the document is reloaded
// from the result. The language reaches the stylesheet only as a parameter value. 0 when the
// filtering fails or its result does not load (the document is then empty when the reload
// failed, and unchanged otherwise), else 1.
BOOL FilterXMLByLanguage(XmlDocument& document, const char* language);
