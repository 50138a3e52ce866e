#pragma once
#include <utility>
#include <vector>

#include "platform/cstring.h"

// An element's attributes: names as written (case kept) to values, handed out in the order they
// were first set, so that markup is written back in the order it was read.
class AttributeMap {
 public:
  using Entry = std::pair<CString, CString>;

  int GetCount() const { return static_cast<int>(entries_.size()); }
  bool IsEmpty() const { return entries_.empty(); }
  // Exact-case lookup.
  const CString* Find(const CString& name) const;
  // The first entry whose name matches in any (ASCII) case.
  const Entry* FindNoCase(const CString& name) const;
  // Replaces the value of an existing name, else adds the name at the end.
  void Set(const CString& name, const CString& value);
  bool Remove(const CString& name);
  void RemoveAll() { entries_.clear(); }

  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};
