#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "net/library/library_records.h"
#include "platform/xml/xml_document.h"

// Turning a listing answer (a service's, a CMS's or the local computer's) into items.
struct ListingShape {
  int mode = library_modes::kImage;
  bool browsePage = true;       // containers are read on the Browse page only
  std::string_view namespaceUri;  // the service namespace; empty for a CMS, whose names have none
  std::string requestUrl;       // what directory locations are resolved against
};

// Appends every container (Browse page only), then every object of the answer, each in document
// order, to items, and adds the column flags its objects call for to columns. Container elements
// are "libContainer", "container" (CMS) or "dirContainer" (directory), objects "libObject",
// "object" or "dirObject", each read from its first child of each name. A library container's
// path is its path, "/" (unless it ends in "/" or "\") and its objectName; a directory's location
// is resolved against the request URL and kept only when it is "http:" or "https:". One walk of
// the document and of each item's children.
void ReadListing(const XmlDocument& document, const ListingShape& shape,
                 std::vector<LibraryItem>& items, int& columns);
