/*
 * Reads, changes and compares an element's attribute map, and replays it as hints. Of these
 * methods only SetAttribute changes the map, and it restyles afterwards.
 */
#include "layout/tree/element.h"

BOOL Element::GetAttribute(const CString& name, CString& value) const {
  value.Empty();
  const CString* found = attributes.Find(name);
  if (!found) return FALSE;
  value = *found;
  return TRUE;
}

// A stored empty value returns TRUE but leaves the caller's value as it was; GetAttribute clears
// it first.
BOOL Element::GetAttributeNoCase(const CString& name, CString& value) const {
  const AttributeMap::Entry* found = attributes.FindNoCase(name);
  if (!found) return FALSE;
  if (!found->second.IsEmpty()) value = found->second;
  return TRUE;
}

// An empty value removes the attribute. The result tells whether the name was there before, so a
// first set returns FALSE.
BOOL Element::SetAttribute(const CString& name, const CString& value) {
  BOOL existed = attributes.Find(name) != nullptr;
  bool changed = false;
  if (existed) {
    if (value.IsEmpty()) attributes.Remove(name);
    else attributes.Set(name, value);
    changed = true;
  } else if (!value.IsEmpty()) {
    attributes.Set(name, value);
    changed = true;
  }
  // Selectors may test attributes.
  if (changed) ApplyStyleSheets(0, 1);
  return existed;
}

BOOL Element::HasSameAttributes(const Element* other) const {
  if (!other || other->tagCode != tagCode || other->GetAttributeCount() != GetAttributeCount())
    return FALSE;
  // The counts are equal, so looking up this side's names in the other map is enough.
  for (const auto& [name, value] : attributes) {
    const CString* theirs = other->attributes.Find(name);
    if (!theirs || *theirs != value) return FALSE;
  }
  return TRUE;
}

void Element::ApplyAttributeHints() {
  // A copy: a hint never changes the map, but callers may.
  const AttributeMap snapshot = attributes;
  for (const auto& [name, value] : snapshot) ApplyAttributeHint(name, value);
}
