/*
 * Membership by linear scan, and a map lookup that leaves value untouched on a miss.
 */
#include "platform/collections.h"

#include <algorithm>

bool CStringList::Contains(const CString& s) const {
  return std::find(begin(), end(), s) != end();
}

bool CMapStringToString::Lookup(const CString& key, CString& value) const {
  auto it = find(key);
  if (it == end()) return false;
  value = it->second;
  return true;
}
