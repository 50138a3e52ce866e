#pragma once
#include "platform/windows_types.h"

class Element;

// Element identities: a process-wide 32-bit counter. An ID is never 0 and is never handed out
// again while the element holding it lives (the counter skips IDs still in use when it wraps).
// Every live element is found by its ID in constant time.
namespace element_id {

// A new ID for the element, which holds it until Release.
DWORD Acquire(Element* holder);
void Release(DWORD id);
// The live element holding the ID, of any document; null for none.
Element* HolderOf(DWORD id);
// The next ID the counter tries (for tests that need chosen IDs).
void SetNextForTesting(DWORD next);
// Eight upper-case hexadecimal digits.
void Format(DWORD id, char out[9]);

}  // namespace element_id
