/*
 * Rewrites the width and height of images from a freshly loaded picture. UpdateImageSizeAttributes
 * walks the element and its subtree, and RefreshImage handles each img whose resolved source has
 * the same cache key as the given URL. A flag shared across the walk limits the cache drop to the
 * first match.
 */
#include "layout/tree/image_size_attributes.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "layout/tree/element_host.h"
#include "foundation/picture.h"
#include "foundation/str_buf.h"
#include "foundation/url_helpers.h"
#include "layout/tree/element.h"
#include "layout/tree/image_cache.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"

namespace {

// Style lengths are 16-bit: 40000 is held at 32767, where a plain cast would give -25536.
std::int16_t StyleLength(int pixels) { return static_cast<std::int16_t>(std::min(pixels, 32767)); }

// A missing picture counts as 0 pixels and brings back the previous value, which the caller has
// blanked.
void SetSizeAttribute(Element* img, const char* name, int pixels, const CString& previous) {
  if (pixels > 0) {
    StrBuf text;
    text.Format("%d", pixels);
    img->SetAttribute(name, text.GetBuffer());
  } else {
    img->SetAttribute(name, previous);
  }
}

// The cached picture is the one that was replaced: the first image refreshed drops it, so the
// URL is fetched again and the images after it share the new picture.
void DropCachedPicture(Element* img, const char* url) {
  if (ElementDocument* document = img->GetDocument()) document->imageCache.Invalidate(url);
}

bool RefreshImage(Element* img, const std::string& key, CDC* dc, bool& reloaded) {
  CString src;
  img->GetAttributeNoCase("src", src);
  const char* base = img->root && img->root->Extra().baseURL ? img->root->Extra().baseURL->GetString() : "";
  StrBuf resolved;
  // The source may be relative, so it is resolved before its key is compared.
  ResolveUrl(base, src, resolved);
  if (ImageCacheKey(resolved.GetBuffer()) != key) return false;

  // The sizes become attributes: the content changes.
  if (ElementDocument* document = img->GetDocument()) document->WillModify();
  CString width, height;
  // Read before the blanking below, as SetSizeAttribute needs them when the picture gives no size.
  img->GetAttribute("width", width);
  img->GetAttribute("height", height);
  img->SetAttribute("width", "");
  img->SetAttribute("height", "");
  if (!reloaded) {
    DropCachedPicture(img, resolved.GetBuffer());
    reloaded = true;
  }
  img->LoadResources();
  Picture* picture = GetImage(img, resolved.GetBuffer(), dc);
  int pictureWidth = picture ? picture->GetWidth() : 0;
  int pictureHeight = picture ? picture->GetHeight() : 0;
  SetSizeAttribute(img, "width", pictureWidth, width);
  SetSizeAttribute(img, "height", pictureHeight, height);
  // A width in another unit keeps its style; only the attribute changes.
  if (pictureWidth > 0 && img->Style().widthUnit == kUnitPixels)
    img->ChangeStyle([&](StyleBlock& s) { s.width = StyleLength(pictureWidth); });
  if (pictureHeight > 0 && img->Style().heightUnit == kUnitPixels)
    img->ChangeStyle([&](StyleBlock& s) { s.height = StyleLength(pictureHeight); });
  return true;
}

}  // namespace

bool UpdateImageSizeAttributes(Element* element, const char* url, CDC* dc) {
  if (!element || !url) return false;
  std::string key = ImageCacheKey(url);
  if (key.empty()) return false;
  bool changed = false;
  bool reloaded = false;
  for (Element* e = element; e; e = NextInSubtree(e, element)) {
    // A matching image counts as changed even when its picture failed to load and the old sizes
    // were put back.
    if (e->tagCode == tag_code::kImg && RefreshImage(e, key, dc, reloaded)) changed = true;
  }
  return changed;
}
