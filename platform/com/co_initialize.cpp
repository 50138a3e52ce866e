/*
 * Keeps a per-thread nesting count that both initialisers raise and CoUninitialize lowers,
 * stopping at zero when calls are unbalanced.
 */
#include "platform/com/co_initialize.h"

namespace {
thread_local int depth = 0;
}  // namespace

HRESULT CoInitialize(void* reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

HRESULT CoInitializeEx(void*, DWORD) { return depth++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
  if (depth > 0) --depth;
}

int CoInitializeDepth() { return depth; }
