#pragma once
#include "platform/windows_types.h"

// Element identities: a process-wide 32-bit counter. An ID is never 0 and is never handed out
// again while the element holding it lives (the counter skips IDs still in use when it wraps).
namespace element_id {

DWORD Acquire();
void Release(DWORD id);
// The next ID the counter tries (for tests that need two IDs in one registry chain).
void SetNextForTesting(DWORD next);
// Eight upper-case hexadecimal digits.
void Format(DWORD id, char out[9]);

}  // namespace element_id
