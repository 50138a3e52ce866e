#pragma once
#include <vector>

#include "platform/cstring.h"

// The records of the library browser: the locations it offers and the items it lists. Every text
// is UTF-8 and as long as it came (no field cuts a value, so a long container path is asked for
// as it stands); "none" is the empty text.

// The modes the library browser opens in.
namespace library_modes {
constexpr int kImage = 0;
constexpr int kAttachment = 1;
constexpr int kDirectory = 2;
constexpr int kImageUploadTarget = 3;
constexpr int kAttachmentUploadTarget = 4;
constexpr int kCmsImage = 5;
constexpr int kCmsAttachment = 6;
constexpr int kCmsDirectory = 7;
}  // namespace library_modes

constexpr bool IsDirectoryMode(int mode) {
  return mode == library_modes::kDirectory || mode == library_modes::kCmsDirectory;
}
constexpr bool IsCmsMode(int mode) {
  return mode >= library_modes::kCmsImage && mode <= library_modes::kCmsDirectory;
}

// The pages of the browser.
namespace library_pages {
constexpr int kBrowse = 0;
constexpr int kSearch = 1;
constexpr int kUrl = 2;
}  // namespace library_pages

// Which columns a listing shows: kAlways for every listing, then what its items carry.
namespace library_columns {
constexpr int kAlways = 1;
constexpr int kDimensions = 2;  // an object with a width or height attribute (image modes)
constexpr int kSize = 4;        // an object with a size property (library modes)
constexpr int kDate = 8;        // an object with a date property (library modes)
}  // namespace library_columns

struct SearchFilterInfo {
  CString id;
  CString label;
  CString icon;
};

struct AcceptedTypeInfo {
  static constexpr int kMaxPhysicalTypes = 50;
  CString objectType;
  std::vector<CString> physicalTypes;  // at most kMaxPhysicalTypes, in the answer's order
};

// One location: a service, a CMS listing or the local computer (empty URL).
struct LibraryServiceInfo {
  int described = 0;  // 1 once a description in the service namespace was read
  CString name;       // shown; the URL until a description names it
  CString URL;
  CString baseURL;
  long long maxUploadSize = 0;  // bytes; below 1: no limit
  int browseEnabled = 0;
  int searchEnabled = 0;
  int uploadToRootContainerEnabled = 0;
  int uploadToSubContainerEnabled = 0;
  int uploadReplaceEnabled = 1;
  CString uploadCompressionType;
  CString uploadEncodingType;
  int uploadPacketSize = 0;
  std::vector<SearchFilterInfo> searchFilters;
  std::vector<AcceptedTypeInfo> acceptedTypes;

  // As its creator makes it: named by its URL, replacing allowed, nothing else known.
  static LibraryServiceInfo ForURL(const CString& url) {
    LibraryServiceInfo info;
    info.name = url;
    info.URL = url;
    return info;
  }
};

struct ItemValuePair {
  CString name;
  CString value;
};

// One entry of a listing.
struct LibraryItem {
  static constexpr int kContainer = 0;
  static constexpr int kObject = 1;
  static constexpr int kParent = 2;  // the ".." entry the browser puts first

  int kind = kContainer;
  CString path;        // containers: the path (library modes) or the id (directory modes)
  CString label;
  CString baseURL;     // containers
  CString objectName;  // containers
  int options = 0;
  CString icon;
  CString metadata;
  // Directory modes: a container's location (absolute, "http:" or "https:" only), an object's
  // data.
  CString locationOrData;
  std::vector<ItemValuePair> attributes;  // objects of the library modes
  std::vector<ItemValuePair> properties;  // objects of the library modes
  CString extension;                      // objects: of their objectName
};

// What a listing lists: a container of the navigation history.
struct BrowseTarget {
  CString location;  // directory modes: where the container is listed
  CString metadata;
  CString path;  // the container's path, or its id in the directory modes
  CString baseURL;
};
