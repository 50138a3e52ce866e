/*
 * Maps URLs to loaded pictures and picks the request identity a picture is loaded with. GetImage
 * finds the document's cache and the identity, then Get turns the URL into a key, scans the
 * entries and loads only on a miss. An empty key marks an entry that lookups must pass over, which
 * is why FindKey and Invalidate turn empty keys away first.
 */
#include "layout/tree/image_cache.h"

#include "layout/tree/element_host.h"
#include "foundation/internal_error.h"
#include "foundation/picture.h"
#include "foundation/services/control_services.h"
#include "foundation/text_helpers.h"
#include "foundation/url_helpers.h"
#include "layout/tree/element.h"
#include "net/http/request_identity.h"
#include "platform/text_encoding.h"

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Length of "scheme:" at the start, 0 when the text has no scheme.
size_t SchemeLength(std::string_view url) {
  if (url.empty() || !IsAsciiLetter(url[0])) return 0;
  for (size_t i = 1; i < url.size(); ++i) {
    char c = url[i];
    if (c == ':') return i + 1;
    if (!IsAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return 0;
  }
  return 0;
}

}  // namespace

// Only scheme and host are folded: HTTP: becomes http: and Me@HOST:80 becomes Me@host:80. A text
// without // after the scheme, such as C:\Pics, has just the part up to the colon folded.
std::string ImageCacheKey(std::string_view url) {
  std::string key(TrimBlanks(url));
  size_t scheme = SchemeLength(key);
  for (size_t i = 0; i < scheme; ++i) key[i] = AsciiToLower(key[i]);
  if (scheme == 0 || key.compare(scheme, 2, "//") != 0) return key;
  // The authority runs to the path, query or fragment; its host follows any user information
  // and precedes any port.
  size_t start = scheme + 2;
  size_t end = key.find_first_of("/?#", start);
  if (end == std::string::npos) end = key.size();
  size_t at = key.rfind('@', end - 1);
  size_t host = (at != std::string::npos && at >= start) ? at + 1 : start;
  // Colons inside the brackets of an IPv6 host do not start a port.
  bool bracketed = false;
  for (size_t i = host; i < end; ++i) {
    if (key[i] == '[') bracketed = true;
    if (key[i] == ']') bracketed = false;
    if (key[i] == ':' && !bracketed) break;
    key[i] = AsciiToLower(key[i]);
  }
  return key;
}

// Defined here, where Picture is complete: the header only declares it, and unique_ptr needs the
// full type to delete it.
ImageCache::ImageCache() = default;
ImageCache::~ImageCache() = default;

Picture* ImageCache::Find(std::string_view url) const { return FindKey(ImageCacheKey(url)); }

Picture* ImageCache::FindKey(const std::string& key) const {
  if (key.empty()) return nullptr;
  for (const ImageCacheEntry& entry : entries_) {
    if (entry.key == key) return entry.picture.get();
  }
  return nullptr;
}

Picture* ImageCache::Get(std::string_view url, CDC* dc, ControlServices* control,
                         RequestInfo* identity) {
  std::string key = ImageCacheKey(url);
  if (Picture* cached = FindKey(key)) return cached;
  if (key.empty() || !dc) return nullptr;
  auto picture = std::make_unique<Picture>();
  picture->owner = control;
  picture->identity = identity;
  // A failed load is kept too: the URL is not asked for again while the document lives.
  picture->LoadFromURL(std::string(TrimBlanks(url)).c_str(), dc);
  // Growing the vector moves the owning pointers, not the pictures, so pointers handed out earlier
  // stay valid.
  entries_.push_back({std::move(key), std::move(picture)});
  return entries_.back().picture.get();
}

void ImageCache::Invalidate(std::string_view url) {
  std::string key = ImageCacheKey(url);
  if (key.empty()) return;
  for (ImageCacheEntry& entry : entries_) {
    // The picture stays in place; the next Get finds no match and appends a second entry.
    if (entry.key == key) entry.key.clear();
  }
}

void ImageCache::Clear() { entries_.clear(); }

Picture* GetImage(Element* element, const char* url, CDC* dc) {
  if (!element || !url || !element->root || !element->owner) return nullptr;
  return Guarded("GetImage", nullptr, [&]() -> Picture* {
    ElementDocument* document = element->GetDocument();
    if (!document) return static_cast<Picture*>(nullptr);
    ControlServices* control = element->owner->GetControl();
    RequestInfo* identity = IdentityFor(control, url);
    if (control && identity != control->GetRequestInfo()) {
      const std::string origin = UrlOrigin(url);
      // Without the empty test, a URL and a base that both lack an origin would match.
      if (!origin.empty() && origin == UrlOrigin(document->baseURL.str()))
        identity = control->GetRequestInfo();
    }
    return document->imageCache.Get(url, dc, control, identity);
  });
}
