#pragma once
#include "platform/cstring.h"

class AttributeMap;
class ControlServices;
struct SubdocumentState;

// The client of the subdocument service (SubdocumentURL): which custom elements are
// subdocuments (doSubdocumentDescribe, once per service address), and the markup of one of them
// (doSubdocumentDownload with the language, the tag as type, the id and the ten options), both
// through CallWebService.
//
// 0: not a subdocument (no SubdocumentURL, no definition for the tag with an id attribute, or an
// empty id). 1: a call failed; the describe shows its box only on the first attempt, so a
// failing service is reported once per document, and a service that did not answer at all is
// not asked again until SubdocumentURL changes. 2: markup holds the trimmed text of the
// answer's subdocument element, as the service sent it (untrusted: the caller cleans it).
int LoadSubdocument(ControlServices* control, SubdocumentState& state, const CString& language,
                    const CString& tagName, const AttributeMap& attributes, CString& markup,
                    bool showErrors);
