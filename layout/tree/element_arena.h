#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The memory of a document's elements. Elements are taken from slabs of 64 KB, each slab holding
// elements of one size (a kind's), so that an element costs its own size and nothing more, and
// the slab of any element is found from its address. A deleted element's place goes on its
// size's free list for the next element of that size; when the document's last element is gone
// every slab goes back to the heap at once.
//
// Invariants: live counts the elements handed out and not yet given back, each slab's live its
// own; a place is on a free list exactly when no element holds it. Made and used on the thread
// of the user interface only.
class ElementArena {
 public:
  ElementArena() = default;
  ElementArena(const ElementArena&) = delete;
  ElementArena& operator=(const ElementArena&) = delete;
  // Elements still alive keep their slabs, which go when their last element does.
  ~ElementArena();

  // Null for a size no slab holds (the caller takes it from the heap).
  void* Allocate(std::size_t size);
  // Gives back the place of an element this arena or a former one handed out.
  static void Free(void* place);

  std::size_t LiveCount() const { return live_; }
  std::size_t SlabBytes() const;

  // The arena CreateElement takes elements from on this thread while a Scope lives; none outside
  // one (the elements are then the C heap's).
  static ElementArena* Current();
  class Scope {
   public:
    explicit Scope(ElementArena* arena);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ElementArena* previous_;
  };

  struct Slab;

 private:
  void GiveBack(void* place, Slab* slab);
  void ReleaseAll();

  std::vector<Slab*> slabs_;
  std::vector<void*> free_;      // by size / 8: the head of that size's free list
  std::vector<Slab*> filling_;   // by size / 8: the slab new places of that size are cut from
  std::size_t live_ = 0;
};
