#pragma once
#include <unordered_set>

#include "platform/windows_types.h"

class Element;

// The document's live-element registry: 256 chains keyed by a byte of the element ID. Probing by
// pointer never reads through the pointer, so a pointer to a destroyed element is safe to test.
class ElementRegistry {
 public:
  static constexpr int kBuckets = 256;

  // Low byte of (ID >> 24) ^ (ID >> 16) ^ (ID >> 8) ^ ID.
  static BYTE BucketOf(DWORD id);

  ElementRegistry() = default;
  ElementRegistry(const ElementRegistry&) = delete;
  ElementRegistry& operator=(const ElementRegistry&) = delete;
  ~ElementRegistry();

  // Appends the element at the end of its bucket's chain.
  void Enter(Element* element);
  // Takes the element off its chain; a chain that does not hold it is left unchanged.
  void Leave(Element* element);
  bool Contains(const Element* element) const;
  Element* Find(DWORD id) const;
  Element* GetHead(int bucket) const { return heads_[bucket & 0xFF]; }
  int GetCount() const { return static_cast<int>(members_.size()); }

 private:
  Element* heads_[kBuckets] = {};
  std::unordered_set<const Element*> members_;
};
