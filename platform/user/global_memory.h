#pragma once
#include <cstddef>

#include "platform/windows_types.h"

// Movable memory blocks: what the clipboard and drag and drop hand over. A block is zero-filled
// and keeps its size; the clipboard takes ownership of a block given to it.

struct GlobalBlock;
using HGLOBAL = GlobalBlock*;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Null for a size of 0 or one the memory cannot hold.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
std::size_t GlobalSize(HGLOBAL block);
// Answers null when the block was freed.
HGLOBAL GlobalFree(HGLOBAL block);
