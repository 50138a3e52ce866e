#pragma once
#include <cstddef>
#include <utility>

#include "layout/style/style_block.h"

// A computed style held by one element or by many: the elements whose styles are equal hold one
// record. Get reads it. Every write goes through Mutable (or Fresh), which first gives the holder
// a record of its own when the one it holds is shared (copy on write), so that a write never
// reaches another element. Share puts the holder's own record into the table of shared records,
// or takes the equal record found there in its place.
//
// Invariants: a shared record is in the table, is never written and keeps the hash of its
// contents; the table holds no two equal records; a record that is not shared has one holder.
// Records are made and dropped on the thread of the user interface only.
class SharedStyle {
 public:
  SharedStyle();  // the shared empty style
  SharedStyle(const SharedStyle& other);
  SharedStyle& operator=(const SharedStyle& other);
  ~SharedStyle();

  const StyleBlock& Get() const;
  StyleBlock& Mutable();
  // The holder's own record, emptied (without copying the one it held).
  StyleBlock& Fresh();
  void Share();
  bool IsShared() const;
  void swap(SharedStyle& other) noexcept { std::swap(record_, other.record_); }

  // How many distinct records are shared now, in the whole process.
  static std::size_t SharedCount();

  struct Record;  // defined with the table

 private:
  void Release();
  Record* record_;
};
