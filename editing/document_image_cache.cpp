#include "editing/image_cache.h"
#include "editing/xhtml.h"
#include "layout/element.h"

namespace {

// The document keeps its pictures in its member imageCache; a document built without one has
// no cache, and every picture request then gives null.
template <class Document>
ImageCache* CacheOf(Document& document) {
  if constexpr (requires { document.imageCache; }) {
    return &document.imageCache;
  } else {
    return nullptr;
  }
}

}  // namespace

ImageCache* GetDocumentImageCache(Element* element) {
  DOCUMENT* document = element ? element->GetDocument() : nullptr;
  return document ? CacheOf(*document) : nullptr;
}
