// The paint path: arbitrary text cleaned up and loaded as the control loads a Value, laid out at
// a width the first byte picks, then a small band of the back buffer copied out (the second byte
// picks how far down), text typed into the first run and repainted by the partial update, a
// repaint marked and the band shown again. Fixed metrics keep it fast.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/offline.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/fixed_font_source.h"
#include "platform/gdi/font_source.h"
#include "tests/support/test_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const bool fonts = [] {
    SetFontSource(std::make_shared<FixedFontSource>());
    return true;
  }();
  (void)fonts;
  TestDocument test;
  KeepOffline(test.control);
  const LONG width = 40 + (data[0] % 16) * 50;
  const LONG top = static_cast<LONG>(data[1]) * 24;
  test.window.document.viewRect = RECT{0, 0, width, 200};
  CString text(std::string(reinterpret_cast<const char*>(data) + 2, size - 2));
  if (!test.window.document.CleanUpMarkup(text, 8) || !test.window.LoadDocument(text)) return 0;
  Element* root = test.window.document.root;
  if (!root) return 0;
  CDC dc;
  CBitmap pixels;
  if (!dc.CreateCompatibleDC(nullptr) || !pixels.CreateCompatibleBitmap(&dc, width, 64)) return 0;
  dc.SelectObject(&pixels);
  root->CopyBackBuffer(&dc, 0, 0, width, 64, 0, top);
  // Typing into the first text run, and the partial update's repaint of the painted band.
  for (Element* e = root; e; e = NextInSubtree(e, root)) {
    if (e->tagCode != tag_code::kText) continue;
    e->text.Append(" typed");
    e->changed = 255;
    e->NotifyParentLayout(2);
    break;
  }
  root->CopyBackBuffer(&dc, 0, 0, width, 64, 0, top);
  root->GetAreaInfo();
  root->RepaintChanged();
  root->Paint(&dc, 0, -top, FALSE);
  root->CopyBackBuffer(&dc, 0, 0, width, 64, 0, top);
  return 0;
}
