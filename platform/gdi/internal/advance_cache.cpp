/*
 * Looks up and stores text advances in a set-associative table. The high half of a text's hash
 * picks the set and the low half is the tag that filters its ways before the full comparison. Find
 * and Insert both stamp the way they touch from one shared clock, and Insert reads those stamps to
 * choose what to replace. Insert does not look for an existing entry, so callers must try Find
 * first.
 */
#include "platform/gdi/internal/advance_cache.h"

#include <algorithm>
#include <bit>
#include <functional>

// A power of two lets SetOf pick a set with a mask: a capacity of 100 needs 13 sets, rounded up to
// 16, which hold 128 texts.
AdvanceCache::AdvanceCache(size_t capacity)
    : setCount_(std::bit_ceil(std::max<size_t>(1, (capacity + kWays - 1) / kWays))) {}

AdvanceCache::~AdvanceCache() = default;

std::uint64_t AdvanceCache::Hash(std::uint32_t face, std::string_view text) {
  return std::hash<std::string_view>{}(text) ^ (std::uint64_t{face} * 0x9E3779B97F4A7C15ull);
}

std::uint32_t AdvanceCache::NextUse() {
  // Zero marks an empty way, so the clock must skip it.
  if (++clock_ == 0) {
    // Once in four billion uses the clock comes round: the order within the sets starts again.
    clock_ = 1;
    for (size_t i = 0; i < setCount_; ++i)
      for (std::uint32_t& use : sets_[i].lastUse)
        if (use) use = 1;
  }
  return clock_;
}

const std::int64_t* AdvanceCache::Find(std::uint32_t face, std::string_view text) {
  if (!sets_) return nullptr;
  const std::uint64_t hash = Hash(face, text);
  Set& set = SetOf(hash);
  const auto tag = static_cast<std::uint32_t>(hash);
  for (size_t way = 0; way < kWays; ++way) {
    if (set.tag[way] != tag || !set.lastUse[way]) continue;
    Entry& entry = EntryOf(set, way);
    // Different texts can share a tag, so only the stored face and text decide.
    if (entry.face != face || entry.text != text) continue;
    set.lastUse[way] = NextUse();
    // Points into the table: a later Insert may overwrite the value, so read it before inserting.
    return &entry.advance;
  }
  return nullptr;
}

void AdvanceCache::Allocate() {
  sets_ = std::make_unique<Set[]>(setCount_);  // zeroed: every way empty
  entries_ = std::make_unique<Entry[]>(setCount_ * kWays);
}

void AdvanceCache::Insert(std::uint32_t face, std::string_view text, std::int64_t advance) {
  if (!sets_) Allocate();
  const std::uint64_t hash = Hash(face, text);
  Set& set = SetOf(hash);
  // An empty way, else the one used longest ago.
  size_t way = 0;
  // Stops as soon as the chosen way is empty; an empty way's 0 is below every used stamp, so it
  // wins over occupied ones.
  for (size_t w = 1; w < kWays && set.lastUse[way]; ++w)
    if (set.lastUse[w] < set.lastUse[way]) way = w;
  if (!set.lastUse[way]) ++size_;
  Entry& entry = EntryOf(set, way);
  entry.advance = advance;
  entry.face = face;
  entry.text.assign(text);
  set.tag[way] = static_cast<std::uint32_t>(hash);
  set.lastUse[way] = NextUse();
}
