#pragma once
#include "platform/com/com_types.h"

// The thread's object model: every object lives on the user-interface thread and is called in
// place, so there is nothing to start. The calls only count: the first CoInitialize of a thread
// answers S_OK, the following ones S_FALSE, each CoUninitialize takes one away.
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;

HRESULT CoInitialize(void* reserved);
HRESULT CoInitializeEx(void* reserved, DWORD flags);
void CoUninitialize();
// How many CoInitialize calls of this thread are not yet balanced (for tests).
int CoInitializeDepth();
