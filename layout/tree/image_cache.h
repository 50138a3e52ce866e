#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CDC;
class ControlServices;
class Element;
class Picture;
struct RequestInfo;

// The key a URL is cached under: trimmed, its scheme and host in lower case, the rest exact
// (paths differ by case on most servers and on local file systems).
std::string ImageCacheKey(std::string_view url);

struct ImageCacheEntry {
  std::string key;  // empty once invalidated
  std::unique_ptr<Picture> picture;
};

// The document's pictures by URL: each URL is loaded once per document, failed loads included.
// The cache owns the pictures; img elements keep pointers to them, so a picture lives until the
// cache is cleared, even after its entry was invalidated.
class ImageCache {
 public:
  ImageCache();
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // The cached picture, or null.
  Picture* Find(std::string_view url) const;
  // The cached picture; on a miss, with a device context, a new picture loaded from the URL as
  // written (trimmed), with the control as its owner (it fetches through the control) and the
  // identity (the control's own when null). Null for an empty URL, or on a miss without a
  // device context.
  Picture* Get(std::string_view url, CDC* dc, ControlServices* control,
               RequestInfo* identity = nullptr);
  // The next Get of the URL loads it again.
  void Invalidate(std::string_view url);
  void Clear();
  int GetCount() const { return static_cast<int>(entries_.size()); }

 private:
  Picture* FindKey(const std::string& key) const;
  std::vector<ImageCacheEntry> entries_;  // in the order of loading
};

// The image cache of the element's document (GetImage of the tree helpers). A picture at one
// of the control's service hosts or at the host of the document's base URL is fetched with the
// control's identity, any other without it. Null without an element, a URL, a root or an owner;
// failures are reported as "GetImage" and give null.
Picture* GetImage(Element* element, const char* url, CDC* dc);
