/*
 * Keeps each block as a heap object with a byte vector and a lock count, its address serving as
 * the handle. The bytes never move, so locking only counts.
 */
#include "platform/user/global_memory.h"

#include <new>
#include <vector>

struct GlobalBlock {
  std::vector<char> bytes;
  int locks = 0;
};

HGLOBAL GlobalAlloc(UINT, std::size_t bytes) {
  if (bytes == 0) return nullptr;
  auto* block = new (std::nothrow) GlobalBlock;
  if (!block) return nullptr;
  try {
    block->bytes.assign(bytes, 0);
  } catch (const std::bad_alloc&) {
    delete block;
    return nullptr;
  }
  return block;
}

void* GlobalLock(HGLOBAL block) {
  if (!block) return nullptr;
  ++block->locks;
  return block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL block) {
  if (!block || block->locks == 0) return FALSE;
  // TRUE while locks remain: after two locks, the first unlock answers TRUE and the second FALSE.
  return --block->locks > 0;
}

std::size_t GlobalSize(HGLOBAL block) { return block ? block->bytes.size() : 0; }

HGLOBAL GlobalFree(HGLOBAL block) {
  delete block;
  return nullptr;
}
