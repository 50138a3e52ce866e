#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "platform/cstring.h"

// An element's attributes: names as written (case kept) to values, handed out in the order they
// were first set, so that markup is written back in the order it was read. Most elements have
// none: the entries live in a list of their own, made with the first.
class AttributeMap {
 public:
  using Entry = std::pair<CString, CString>;
  using List = std::vector<Entry>;

  AttributeMap() = default;
  AttributeMap(const AttributeMap& other)
      : entries_(other.entries_ && !other.entries_->empty() ? std::make_unique<List>(*other.entries_)
                                                            : nullptr) {}
  AttributeMap(AttributeMap&&) noexcept = default;
  AttributeMap& operator=(const AttributeMap& other) {
    if (this != &other) *this = AttributeMap(other);
    return *this;
  }
  AttributeMap& operator=(AttributeMap&&) noexcept = default;

  int GetCount() const { return entries_ ? static_cast<int>(entries_->size()) : 0; }
  bool IsEmpty() const { return GetCount() == 0; }
  // Exact-case lookup.
  const CString* Find(const CString& name) const;
  // The first entry whose name matches in any (ASCII) case.
  const Entry* FindNoCase(const CString& name) const;
  // Replaces the value of an existing name, else adds the name at the end.
  void Set(const CString& name, const CString& value);
  bool Remove(const CString& name);
  void RemoveAll() { entries_.reset(); }

  List::const_iterator begin() const { return Entries().begin(); }
  List::const_iterator end() const { return Entries().end(); }

 private:
  const List& Entries() const;

  std::unique_ptr<List> entries_;  // null while there are none
};
