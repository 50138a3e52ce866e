#pragma once
#include <utility>
#include <vector>

#include "platform/cstring.h"

// The markup an upload inserts: an img for a picture, an a for a file. The service's attribute
// map is outside input: only the attributes the element may carry are kept (its own address
// and event handlers never), names lower-cased, and every value escaped.

using AttributeList = std::vector<std::pair<CString, CString>>;

// Whether an attribute named so (any ASCII case) from the service goes onto the tag ("img" or
// "a"): what the markup clean-up keeps on it (the core attributes, class, the tag's entry of the
// allowed-attribute table) but event handlers and the element's own address (src, href).
bool IsUploadAttribute(const char* tag, const CString& name);

// <img src="SRC" width="W" height="H" .../> with the service's pairs after (a later width or
// height replaces the measured one).
CString BuildImageMarkup(const CString& src, long long width, long long height,
                         const AttributeList& attributes);
// <a href="HREF" ...>TEXT</a>, the pairs with an empty value left out.
CString BuildLinkMarkup(const CString& href, const AttributeList& attributes, const CString& text);
