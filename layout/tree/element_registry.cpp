#include "layout/tree/element_registry.h"

#include "layout/tree/element.h"
#include "layout/tree/element_id.h"

ElementRegistry::~ElementRegistry() {
  // Elements that outlive the registry must not reach back into it.
  for (const Element* e : members_) const_cast<Element*>(e)->registry = nullptr;
}

void ElementRegistry::Enter(Element* element) {
  if (!element || !members_.insert(element).second) return;
  element->registry = this;
}

void ElementRegistry::Leave(Element* element) {
  if (!element || members_.erase(element) == 0) return;
  element->registry = nullptr;
}

bool ElementRegistry::Contains(const Element* element) const {
  return element && members_.count(element) > 0;
}

Element* ElementRegistry::Find(DWORD id) const {
  Element* holder = element_id::HolderOf(id);
  return Contains(holder) ? holder : nullptr;
}
