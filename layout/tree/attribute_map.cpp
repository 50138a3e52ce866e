/*
 * Lookups and changes scan one list from the front; Set makes it on first use, so reading an empty
 * map allocates no list.
 */
#include "layout/tree/attribute_map.h"

#include <algorithm>

#include "platform/text_encoding.h"

const AttributeMap::List& AttributeMap::Entries() const {
  // begin() and end() each call this, so both must get iterators of the same list.
  static const List none;
  return entries_ ? *entries_ : none;
}

const CString* AttributeMap::Find(const CString& name) const {
  for (const Entry& e : Entries()) {
    if (e.first == name) return &e.second;
  }
  return nullptr;
}

const AttributeMap::Entry* AttributeMap::FindNoCase(const CString& name) const {
  for (const Entry& e : Entries()) {
    // Set can hold HREF and href as two entries; the one added first wins here.
    if (AsciiEqualsNoCase(e.first.str(), name.str())) return &e;
  }
  return nullptr;
}

void AttributeMap::Set(const CString& name, const CString& value) {
  if (!entries_) entries_ = std::make_unique<List>();
  for (Entry& e : *entries_) {
    if (e.first == name) {
      e.second = value;
      return;
    }
  }
  // Growth can move the entries, so a pointer from Find must not be kept across an added name.
  entries_->emplace_back(name, value);
}

bool AttributeMap::Remove(const CString& name) {
  if (!entries_) return false;
  auto it = std::find_if(entries_->begin(), entries_->end(),
                         [&](const Entry& e) { return e.first == name; });
  if (it == entries_->end()) return false;
  entries_->erase(it);
  return true;
}
