#include "layout/tree/element_id.h"

#include <cstdio>
#include <unordered_set>

namespace element_id {
namespace {

DWORD next = 1;

std::unordered_set<DWORD>& LiveIds() {
  static std::unordered_set<DWORD> ids;
  return ids;
}

}  // namespace

DWORD Acquire() {
  auto& live = LiveIds();
  // Only a wrapped counter can meet a live ID; every 32-bit value cannot be live at once.
  while (next == 0 || live.count(next)) ++next;
  DWORD id = next++;
  live.insert(id);
  return id;
}

void Release(DWORD id) { LiveIds().erase(id); }

void SetNextForTesting(DWORD value) { next = value; }

void Format(DWORD id, char out[9]) { std::snprintf(out, 9, "%08X", static_cast<unsigned>(id)); }

}  // namespace element_id
