/*
 * Publishes one text on the clipboard under one or two formats, replacing what was there.
 */
#include "foundation/clipboard_text.h"

#include <cstring>

#include "platform/user/clipboard.h"

namespace {

HGLOBAL TextBlock(const char* text, size_t length) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, length + 10);
  if (!block) return nullptr;
  std::memcpy(GlobalLock(block), text, length + 1);
  GlobalUnlock(block);
  return block;
}

}  // namespace

void CopyTextToClipboard(HWND window, const char* text, UINT extraFormat) {
  if (!text || !OpenClipboard(window)) return;
  EmptyClipboard();
  size_t length = std::strlen(text);
  // The clipboard takes ownership of a block it accepts, so each format needs a block of its own.
  if (HGLOBAL block = TextBlock(text, length)) SetClipboardData(CF_TEXT, block);
  if (extraFormat)
    if (HGLOBAL block = TextBlock(text, length)) SetClipboardData(extraFormat, block);
  CloseClipboard();
}
