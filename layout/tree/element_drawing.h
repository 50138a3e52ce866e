#pragma once
#include <memory>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/windows_types.h"

// The drawing objects of one element: the memory device context (the root's lives as long as the
// root, another element's only while it measures or draws), the root's back buffer, the font
// object selected directly, the font cache and the stack of fonts selected through it.
//
// Invariants: every entry of `selections` names a font of `fonts` by its index and that font's
// use count counts the entries naming it; `previousBitmap` and `previousFont` are what the memory
// context held before this element selected its own.
struct ElementDrawing {
  struct CachedFont {
    std::unique_ptr<CFont> font;
    int index = 0;
    int useCount = 0;
  };
  struct Selection {
    DWORD elementId = 0;
    CFont* previousFont = nullptr;
    CDC* dc = nullptr;
    int fontIndex = 0;
  };

  std::unique_ptr<CDC> memoryDC;
  int memoryDCUsers = 0;  // CreateMemoryDC calls not yet released (not the root's context)
  std::unique_ptr<CBitmap> backBuffer;
  CBitmap* previousBitmap = nullptr;
  std::unique_ptr<CFont> font;  // selected directly (the root into its memory context)
  CFont* previousFont = nullptr;
  std::vector<CachedFont> fonts;
  std::vector<Selection> selections;
  int nextFontIndex = 0;
};
