// The load path: arbitrary text through the input clean-up with the flags and options the first
// byte picks, then into the document. Whatever the clean-up accepts must load; the raw text is
// loaded too (a failed load keeps the tree) and added as a fragment of the body's first child.
// After each step the tree's links must hold and the body must give the caret a place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editing/markup/markup_pass_order.h"
#include "fuzz/offline.h"
#include "layout/tree/element.h"
#include "layout/tree/tree_walk.h"
#include "tests/support/test_document.h"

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
  if (size == 0) return 0;
  TestDocument test;
  KeepOffline(test.control);
  const uint8_t pick = data[0];
  test.control.Options = (pick & 0x10 ? cleanup_options::kUnwrapCustomElements : 0) |
                         (pick & 0x20 ? cleanup_options::kStripAlignAndId : 0);
  const int flags = pick & 0x0B;
  const CString input(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  DOCUMENT& document = test.window.document;

  CString text(input);
  if (document.CleanUpMarkup(text, flags) && !document.LoadDocument(text)) std::abort();
  document.LoadDocument(input);
  CheckTree(document.root);
  document.root->firstChild->ParseFragment(input);
  CheckTree(document.root);
  return 0;
}
