/*
 * Cuts element memory from aligned slabs and recycles it by size. Allocate looks first in the
 * size's free list, then in the slab being filled, and only then starts a new slab. Free finds the
 * slab from the address and the arena from the slab's head, so it needs no arena from the caller
 * and still works once the destructor has nulled that pointer.
 */
#include "layout/tree/element_arena.h"

#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kSlabBytes = 64 * 1024;
constexpr std::size_t kAlign = alignof(void*);  // elements need no more

thread_local ElementArena* current = nullptr;

std::size_t Rounded(std::size_t size) { return (size + kAlign - 1) / kAlign * kAlign; }

}  // namespace

// The head of every slab; its places follow it. arena is null once the arena is gone.
struct ElementArena::Slab {
  ElementArena* arena;
  std::size_t size;  // of each place
  std::size_t used;  // places cut so far
  std::size_t live;  // places held by elements
};

namespace {

constexpr std::size_t kHead = (sizeof(ElementArena::Slab) + kAlign - 1) / kAlign * kAlign;

void* PlaceAt(ElementArena::Slab* slab, std::size_t n) {
  return reinterpret_cast<unsigned char*>(slab) + kHead + n * slab->size;
}

// Holds only for places from Allocate: slabs are aligned to their own 64 KB, so clearing the low
// 16 bits gives the head. A heap address would give a false one.
ElementArena::Slab* SlabOf(void* place) {
  return reinterpret_cast<ElementArena::Slab*>(reinterpret_cast<std::uintptr_t>(place) &
                                               ~(kSlabBytes - 1));
}

}  // namespace

ElementArena::~ElementArena() {
  for (Slab* slab : slabs_) {
    if (slab->live == 0) {
      std::free(slab);
    } else {
      slab->arena = nullptr;
    }
  }
}

void* ElementArena::Allocate(std::size_t size) {
  size = Rounded(size);
  if (size > kSlabBytes - kHead) return nullptr;
  const std::size_t index = size / kAlign;
  if (index >= free_.size()) {
    free_.resize(index + 1, nullptr);
    filling_.resize(index + 1, nullptr);
  }
  void* place = free_[index];
  if (place) {
    free_[index] = *static_cast<void**>(place);
  } else {
    Slab* slab = filling_[index];
    // With a 32-byte head and 40-byte places, the 1637th ends at 65512 and fits; the next would
    // end at 65552, so a new slab begins.
    if (!slab || kHead + (slab->used + 1) * size > kSlabBytes) {
      void* memory = std::aligned_alloc(kSlabBytes, kSlabBytes);
      if (!memory) throw std::bad_alloc();
      slab = static_cast<Slab*>(memory);
      slab->arena = this;
      slab->size = size;
      slab->used = slab->live = 0;
      slabs_.push_back(slab);
      filling_[index] = slab;
    }
    place = PlaceAt(slab, slab->used++);
  }
  ++SlabOf(place)->live;
  ++live_;
  return place;
}

void ElementArena::Free(void* place) {
  Slab* slab = SlabOf(place);
  --slab->live;
  if (slab->arena) {
    slab->arena->GiveBack(place, slab);
  } else if (slab->live == 0) {
    std::free(slab);  // the arena went before this, the slab's last element
  }
}

void ElementArena::GiveBack(void* place, Slab* slab) {
  const std::size_t index = slab->size / kAlign;
  *static_cast<void**>(place) = free_[index];
  free_[index] = place;
  // Must come last: it frees the slabs, this one included, and clears the lists that point into
  // them.
  if (--live_ == 0) ReleaseAll();
}

void ElementArena::ReleaseAll() {
  for (Slab* slab : slabs_) std::free(slab);
  slabs_.clear();
  free_.clear();
  filling_.clear();
}

std::size_t ElementArena::SlabBytes() const { return slabs_.size() * kSlabBytes; }

ElementArena* ElementArena::Current() { return current; }

ElementArena::Scope::Scope(ElementArena* arena) : previous_(current) { current = arena; }

// Scopes nest, so they must end in the reverse order of their making.
ElementArena::Scope::~Scope() { current = previous_; }
