#include "layout/tree/element_id.h"

#include <cstdio>

#include "foundation/flat_hash_table.h"

namespace element_id {
namespace {

DWORD next = 1;

// Never destroyed: elements held by objects of static duration give their IDs back at exit,
// after the statics made later than them are gone.
FlatHashTable<DWORD, Element*>& LiveIds() {
  static auto* ids = new FlatHashTable<DWORD, Element*>();
  return *ids;
}

}  // namespace

DWORD Acquire(Element* holder) {
  auto& live = LiveIds();
  // Only a wrapped counter can meet a live ID; every 32-bit value cannot be live at once.
  while (next == 0 || live.Contains(next)) ++next;
  DWORD id = next++;
  live.Insert(id, holder);
  return id;
}

void Release(DWORD id) { LiveIds().Erase(id); }

Element* HolderOf(DWORD id) {
  Element* const* holder = LiveIds().Find(id);
  return holder ? *holder : nullptr;
}

void SetNextForTesting(DWORD value) { next = value; }

void Format(DWORD id, char out[9]) { std::snprintf(out, 9, "%08X", static_cast<unsigned>(id)); }

}  // namespace element_id
