// Loads arbitrary text into a document twice (the second load replaces the first tree, or fails
// and keeps it), adds it again as a fragment of the body's first child, and checks that the
// tree's links hold and that the body always gives the caret a place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editing/window/xhtml.h"
#include "layout/tree/element.h"
#include "layout/tree/tree_walk.h"

namespace {

void CheckTree(Element* top) {
  if (!top || !top->firstChild) std::abort();
  for (Element* e = top; e; e = NextInSubtree(e, top)) {
    LONG count = 0;
    Element* previous = nullptr;
    for (Element* c = e->firstChild; c; c = c->nextSibling) {
      if (c->parent != e || c->prevSibling != previous) std::abort();
      previous = c;
      ++count;
    }
    if (count != e->childCount || previous != e->lastChild) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CXHTML window;
  DOCUMENT& document = window.document;
  document.LoadDocument(CString(text));
  CheckTree(document.root);
  document.LoadDocument(CString(text));
  CheckTree(document.root);
  document.root->firstChild->ParseFragment(CString(text));
  CheckTree(document.root);
  return 0;
}
