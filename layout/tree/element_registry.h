#pragma once
#include "foundation/flat_hash_table.h"
#include "platform/windows_types.h"

class Element;
class ElementDocument;

// The document's live-element registry: a hash table of the elements made for the document, so
// entering, leaving, probing and finding by ID take constant time. Probing by pointer never
// reads through the pointer, so a pointer to a destroyed element is safe to test.
class ElementRegistry {
 public:
  ElementRegistry() = default;
  ElementRegistry(const ElementRegistry&) = delete;
  ElementRegistry& operator=(const ElementRegistry&) = delete;
  ~ElementRegistry();

  void Enter(Element* element);
  // Takes the element off; a registry that does not hold it is left unchanged.
  void Leave(Element* element);
  bool Contains(const Element* element) const;
  // The element of this registry with the ID; null for none.
  Element* Find(DWORD id) const;
  int GetCount() const { return static_cast<int>(members_.Size()); }

  // The document the registry belongs to, when it belongs to one: it lives while the registry
  // holds an element, so an element finds it without asking its owner window.
  ElementDocument* document = nullptr;

 private:
  FlatHashTable<const Element*, bool> members_;
};
