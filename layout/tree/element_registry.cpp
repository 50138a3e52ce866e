#include "layout/tree/element_registry.h"

#include "layout/tree/element.h"

BYTE ElementRegistry::BucketOf(DWORD id) {
  return static_cast<BYTE>((id >> 24) ^ (id >> 16) ^ (id >> 8) ^ id);
}

ElementRegistry::~ElementRegistry() {
  // Elements that outlive the registry must not reach back into it.
  for (Element* head : heads_) {
    for (Element* e = head; e;) {
      Element* next = e->registryLink;
      e->registryLink = nullptr;
      e->registry = nullptr;
      e = next;
    }
  }
}

void ElementRegistry::Enter(Element* element) {
  if (!element || members_.count(element)) return;
  BYTE bucket = BucketOf(element->GetID());
  element->registryBucket = bucket;
  element->registryLink = nullptr;
  element->registry = this;
  Element** slot = &heads_[bucket];
  while (*slot) slot = &(*slot)->registryLink;
  *slot = element;
  members_.insert(element);
}

void ElementRegistry::Leave(Element* element) {
  if (!element) return;
  Element** slot = &heads_[element->registryBucket];
  while (*slot && (*slot)->GetID() != element->GetID()) slot = &(*slot)->registryLink;
  if (!*slot) return;
  *slot = element->registryLink;
  element->registryLink = nullptr;
  element->registry = nullptr;
  members_.erase(element);
}

bool ElementRegistry::Contains(const Element* element) const {
  return element && members_.count(element) > 0;
}

Element* ElementRegistry::Find(DWORD id) const {
  for (Element* e = heads_[BucketOf(id)]; e; e = e->registryLink) {
    if (e->GetID() == id) return e;
  }
  return nullptr;
}
