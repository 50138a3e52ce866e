/*
 * Keeps the set of live elements in step with each element's back pointer: entering sets it,
 * leaving or destroying the registry clears it.
 */
#include "layout/tree/element_registry.h"

#include "layout/tree/element.h"
#include "layout/tree/element_id.h"

ElementRegistry::~ElementRegistry() {
  // Elements that outlive the registry must not reach back into it.
  members_.ForEach([](const Element* e, bool) { const_cast<Element*>(e)->registry = nullptr; });
}

void ElementRegistry::Enter(Element* element) {
  if (!element || !members_.Insert(element, true)) return;
  element->registry = this;
}

void ElementRegistry::Leave(Element* element) {
  // An element held by another registry fails the erase, so its back pointer stays.
  if (!element || !members_.Erase(element)) return;
  element->registry = nullptr;
}

bool ElementRegistry::Contains(const Element* element) const {
  return element && members_.Contains(element);
}

Element* ElementRegistry::Find(DWORD id) const {
  Element* holder = element_id::HolderOf(id);
  return Contains(holder) ? holder : nullptr;
}
