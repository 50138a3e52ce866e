// The window's view of the document: copies of the root's back buffer.
#include <algorithm>

#include "editing/document/document.h"
#include "layout/tree/element.h"
#include "layout/tree/element_drawing.h"

void DOCUMENT::Paint(CDC* dc, const RECT* rect) {
  if (!root || !dc || !rect || !root->drawing || !root->drawing->backBuffer) return;
  const BackBuffer& buffer = *root->drawing->backBuffer;
  LONG width = rect->right - rect->left, height = rect->bottom - rect->top;
  if (width <= 0 || height <= 0) return;
  scrollPos.x = std::max<LONG>(0, std::min<LONG>(scrollPos.x, buffer.Width() - width));
  scrollPos.y = std::max<LONG>(0, std::min<LONG>(scrollPos.y, buffer.Height() - height));
  root->CopyBackBuffer(dc, rect->left, rect->top, width, height, scrollPos.x + rect->left,
                       scrollPos.y + rect->top);
}
