#pragma once
#include "platform/windows_types.h"

// The system's id of the calling thread.
DWORD GetCurrentThreadId();
