#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "layout/flow/line_index.h"
#include "layout/paint/back_buffer.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/windows_types.h"

class Element;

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
  std::unique_ptr<BackBuffer> backBuffer;  // root only
  CBitmap* previousBitmap = nullptr;
  // Root only: a band of the back buffer is being painted (the root's own context then paints
  // rather than marking the buffer).
  bool paintingBand = false;
  // Root only, for the repaint after an edit (repaint.cpp): the records of where elements were
  // painted hold for this generation of the buffer's pixels; the elements laid out or changed
  // since the last repaint (their IDs checked before use); and the document rows [top, bottom)
  // to paint again, starting with those of painted elements taken out of the tree.
  DWORD paintGeneration = 1;
  struct Pending {
    Element* element = nullptr;
    DWORD id = 0;
  };
  std::vector<Pending> changed;
  std::vector<std::pair<LONG, LONG>> damage;
  // A parent of many children: its children in order with, for each, the furthest bottom of
  // the children up to it and the nearest top of those from it on (in the parent's
  // coordinates), so that painting a band looks only at the children that reach it.
  struct ChildSpan {
    Element* child = nullptr;
    LONG maxBottomSoFar = 0;
    LONG minTopFromHere = 0;
  };
  std::vector<ChildSpan> childIndex;
  // A block of many children laid out as lines: the index of its lines and children, which
  // takes the place of childIndex for painting (line_index.h).
  std::unique_ptr<flow::LineIndex> lines;
  std::unique_ptr<CFont> font;  // selected directly (the root into its memory context)
  CFont* previousFont = nullptr;
  std::vector<CachedFont> fonts;
  std::vector<Selection> selections;
  int nextFontIndex = 0;
};

// The memory context of the element's root (the back buffer's context), or null.
CDC* RootMemoryDC(Element& e);
