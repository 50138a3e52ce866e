#pragma once
#include <string>

#include "layout/dump/layout_dump.h"
#include "layout/tree/tree_walk.h"
#include "tests/support/element_fixture.h"
#include "tests/support/gdi_canvas.h"

// A document laid out as the editor lays it out: loaded through the document at a fixed width,
// measured with fixed metrics (every character 8 wide, ascent 12, descent 4, so a line is 16
// high).
class LayoutTest : public ElementTest {
 protected:
  static constexpr LONG kWidth = 400;

  // The body of the loaded and laid-out markup (a body fragment or a whole page).
  Element* Lay(const std::string& markup, LONG width = kWidth) {
    window.document.viewRect = RECT{0, 0, width, 300};
    if (!window.document.LoadDocument(markup.c_str())) return nullptr;
    body = window.document.root;
    return body;
  }
  // The child at the path of indexes from the body (0 is the first child).
  Element* At(std::initializer_list<int> path) {
    Element* e = body;
    for (int index : path) {
      e = e ? e->firstChild : nullptr;
      for (int i = 0; e && i < index; ++i) e = e->nextSibling;
    }
    return e;
  }
  // The n-th element (from 0) of the tag code in document order.
  Element* Find(LONG code, int n = 0) {
    for (Element* e = body; e; e = NextInSubtree(e, body)) {
      if (e->tagCode == code && n-- == 0) return e;
    }
    return nullptr;
  }
  void Relayout() { window.document.Reformat(0, nullptr); }

  FixedFonts fonts;
};
