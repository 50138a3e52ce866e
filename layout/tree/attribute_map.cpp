#include "layout/tree/attribute_map.h"

#include <algorithm>

#include "platform/text_encoding.h"

const CString* AttributeMap::Find(const CString& name) const {
  for (const Entry& e : entries_) {
    if (e.first == name) return &e.second;
  }
  return nullptr;
}

const AttributeMap::Entry* AttributeMap::FindNoCase(const CString& name) const {
  for (const Entry& e : entries_) {
    if (AsciiEqualsNoCase(e.first.str(), name.str())) return &e;
  }
  return nullptr;
}

void AttributeMap::Set(const CString& name, const CString& value) {
  for (Entry& e : entries_) {
    if (e.first == name) {
      e.second = value;
      return;
    }
  }
  entries_.emplace_back(name, value);
}

bool AttributeMap::Remove(const CString& name) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.first == name; });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}
