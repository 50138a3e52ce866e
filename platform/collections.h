/*
 * Gives standard containers the framework's member names through public inheritance, so callers
 * can mix both styles, such as adding with AddTail and iterating with begin and end. Counts and
 * indexes are narrowed to int. The bases have no virtual destructor, so an object must not be
 * deleted through a pointer to its base.
 */
#pragma once
#include <list>
#include <map>
#include <vector>

#include "platform/cstring.h"

// The framework's collections, over the standard containers, with the members the engine calls.

class CStringList : public std::list<CString> {
 public:
  void AddTail(const CString& s) { push_back(s); }
  void AddHead(const CString& s) { push_front(s); }
  int GetCount() const { return static_cast<int>(size()); }
  bool IsEmpty() const { return empty(); }
  void RemoveAll() { clear(); }
  bool Contains(const CString& s) const;
};

// Holds bare pointers: RemoveAll and destruction drop the entries and leave what they point to
// alone.
class CPtrList : public std::list<void*> {
 public:
  void AddTail(void* p) { push_back(p); }
  void AddHead(void* p) { push_front(p); }
  int GetCount() const { return static_cast<int>(size()); }
  bool IsEmpty() const { return empty(); }
  void RemoveAll() { clear(); }
};

class CUIntArray : public std::vector<unsigned int> {
 public:
  // Returns the new element's index, 0 for the first.
  int Add(unsigned int v) { push_back(v); return static_cast<int>(size()) - 1; }
  int GetSize() const { return static_cast<int>(size()); }
  // i must lie in 0 to GetSize() - 1; nothing checks it.
  unsigned int GetAt(int i) const { return (*this)[static_cast<size_t>(i)]; }
  void SetAt(int i, unsigned int v) { (*this)[static_cast<size_t>(i)] = v; }
  void RemoveAll() { clear(); }
};

// Keys are compared exactly; iteration is in key order.
class CMapStringToString : public std::map<CString, CString> {
 public:
  bool Lookup(const CString& key, CString& value) const;
  void SetAt(const CString& key, const CString& value) { (*this)[key] = value; }
  bool RemoveKey(const CString& key) { return erase(key) > 0; }
  int GetCount() const { return static_cast<int>(size()); }
  bool IsEmpty() const { return empty(); }
  void RemoveAll() { clear(); }
};
