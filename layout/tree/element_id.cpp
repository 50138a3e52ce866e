#include "layout/tree/element_id.h"

#include <cstdio>
#include <unordered_map>

namespace element_id {
namespace {

DWORD next = 1;

std::unordered_map<DWORD, Element*>& LiveIds() {
  static std::unordered_map<DWORD, Element*> ids;
  return ids;
}

}  // namespace

DWORD Acquire(Element* holder) {
  auto& live = LiveIds();
  // Only a wrapped counter can meet a live ID; every 32-bit value cannot be live at once.
  while (next == 0 || live.count(next)) ++next;
  DWORD id = next++;
  live.emplace(id, holder);
  return id;
}

void Release(DWORD id) { LiveIds().erase(id); }

Element* HolderOf(DWORD id) {
  auto& live = LiveIds();
  auto it = live.find(id);
  return it == live.end() ? nullptr : it->second;
}

void SetNextForTesting(DWORD value) { next = value; }

void Format(DWORD id, char out[9]) { std::snprintf(out, 9, "%08X", static_cast<unsigned>(id)); }

}  // namespace element_id
