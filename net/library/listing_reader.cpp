/*
 * Turns the XML of a listing answer into LibraryItem records and column flags. ReadListing walks
 * the whole document once and sorts the matching elements into containers and objects, then hands
 * each to ReadContainer or ReadObject, which pick their fields from the element's children. The
 * mode in the ListingShape decides both the element names looked for and how the fields are read.
 * Nothing is kept between calls; items and columns belong to the caller and are only added to.
 */
#include "net/library/listing_reader.h"

#include <cstdlib>
#include <initializer_list>

#include "foundation/str_buf.h"
#include "foundation/url_helpers.h"
#include "net/soap/soap_answer.h"

namespace {

struct ItemNames {
  const char* container;
  const char* object;
};

// kCmsDirectory counts as a CMS mode and a directory mode at once: its elements have the CMS
// names, while their fields are read as a directory's (id, location, data).
ItemNames ItemNamesOf(int mode) {
  if (IsCmsMode(mode)) return {"container", "object"};
  if (mode == library_modes::kDirectory) return {"dirContainer", "dirObject"};
  return {"libContainer", "libObject"};
}

bool IsNamed(const XmlNode& e, std::string_view ns, std::string_view local) {
  return e.baseName() == local && e.namespaceURI() == ns;
}

// A missing or non-numeric text gives 0, so an item without "options" has none set.
int NumberOf(const CString& text) { return std::atoi(text.GetString()); }

LibraryItem ReadContainer(const XmlNode& element, const ListingShape& shape) {
  const bool directory = IsDirectoryMode(shape.mode);
  FirstChildTexts t(element, shape.namespaceUri,
                    {"label", "baseURL", "objectName", "id", "path", "icon", "metadata",
                     "location", "options"});
  LibraryItem item;
  item.kind = LibraryItem::kContainer;
  item.label = t["label"];
  item.baseURL = t["baseURL"];
  item.objectName = t["objectName"];
  if (directory) {
    item.path = t["id"];
  } else {
    item.path = t["path"];
    const int length = item.path.GetLength();
    // "/photos" with the objectName "trip" gives "/photos/trip", and "/" with "trip" gives
    // "/trip". An empty path gets no slash, and an empty objectName leaves "/photos/".
    if (length > 0 && item.path[length - 1] != '/' && item.path[length - 1] != '\\') item.path += '/';
    item.path += item.objectName;
  }
  item.icon = t["icon"];
  item.metadata = t["metadata"];
  if (directory) {
    // A location that is missing, does not resolve or is not a web address leaves locationOrData
    // empty; the container is still listed.
    StrBuf resolved;
    const CString location = t["location"];
    // A location only ever leads to another web address: never to a local file or a script.
    if (!location.IsEmpty() && ResolveUrl(shape.requestUrl.c_str(), location, resolved) &&
        IsHttpUrl(resolved.GetBuffer()))
      item.locationOrData = resolved.GetBuffer();
  } else {
    item.options = NumberOf(t["options"]);
  }
  return item;
}

ItemValuePair ReadPair(const XmlNode& element, std::string_view ns) {
  FirstChildTexts t(element, ns, {"name", "value"});
  return {t["name"], t["value"]};
}

// An image with a width of "640" and a size of "1200" gives kDimensions | kSize, 2 + 4 = 6. Empty
// values call for no column, and the upload-target and directory modes give 0. kAlways is not
// added here.
int ColumnsOf(const LibraryItem& item, int mode) {
  using namespace library_modes;
  int columns = 0;
  if (mode == kImage || mode == kCmsImage) {
    for (const ItemValuePair& a : item.attributes)
      if ((a.name == "width" || a.name == "height") && !a.value.IsEmpty())
        columns |= library_columns::kDimensions;
  }
  if (mode == kImage || mode == kAttachment || mode == kCmsImage || mode == kCmsAttachment) {
    for (const ItemValuePair& p : item.properties) {
      if (p.value.IsEmpty()) continue;
      if (p.name == "size") columns |= library_columns::kSize;
      if (p.name == "date") columns |= library_columns::kDate;
    }
  }
  return columns;
}

LibraryItem ReadObject(const XmlNode& element, const ListingShape& shape) {
  const bool directory = IsDirectoryMode(shape.mode);
  FirstChildTexts t(element, shape.namespaceUri,
                    {"label", "icon", "objectName", "metadata", "data", "options"});
  LibraryItem item;
  item.kind = LibraryItem::kObject;
  item.label = t["label"];
  item.icon = t["icon"];
  GetFileExtension(t["objectName"], item.extension);
  item.metadata = t["metadata"];
  if (directory) item.locationOrData = t["data"];
  item.options = NumberOf(t["options"]);
  if (!directory) {
    // With the element as both start and top, the walk covers its whole subtree and stops there,
    // so pairs are found inside wrappers such as "attrs" and "props", and a neighbouring item's
    // are not.
    for (XmlNode e = NextElement(element, element); e; e = NextElement(e, element)) {
      if (IsNamed(e, shape.namespaceUri, "attr"))
        item.attributes.push_back(ReadPair(e, shape.namespaceUri));
      else if (IsNamed(e, shape.namespaceUri, "prop"))
        item.properties.push_back(ReadPair(e, shape.namespaceUri));
    }
  }
  return item;
}

}  // namespace

void ReadListing(const XmlDocument& document, const ListingShape& shape,
                 std::vector<LibraryItem>& items, int& columns) {
  const ItemNames names = ItemNamesOf(shape.mode);
  // Collected apart so that containers precede objects in items even where the answer mixes them.
  std::vector<XmlNode> containers, objects;
  for (XmlNode e = document.documentElement(); e; e = NextElement(e)) {
    if (shape.browsePage && IsNamed(e, shape.namespaceUri, names.container))
      containers.push_back(e);
    else if (IsNamed(e, shape.namespaceUri, names.object))
      objects.push_back(e);
  }
  items.reserve(items.size() + containers.size() + objects.size());
  for (const XmlNode& e : containers) items.push_back(ReadContainer(e, shape));
  for (const XmlNode& e : objects) {
    items.push_back(ReadObject(e, shape));
    columns |= ColumnsOf(items.back(), shape.mode);
  }
}
