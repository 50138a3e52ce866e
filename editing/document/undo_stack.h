#pragma once
#include <deque>

#include "platform/cstring.h"
#include "platform/gdi/geometry.h"

// One undo step: the whole document as written for undo, and where the caret and the view were.
struct UndoSnapshot {
  CString markup;
  POINT caret;   // relative to the view; negative values stored as 0
  POINT scroll;  // negative values stored as 0
  // A caret on an object-like element (before or after an image, a table...) is found again
  // by the element's path and offset: a point there falls into the content beside it.
  CString objectPath;
  LONG objectOffset = 0;
};

// The document's undo snapshots, oldest first. Invariant: at most kMaxSnapshots records; a push
// that would make one more drops the oldest.
class UndoStack {
 public:
  static constexpr int kMaxSnapshots = 49;

  void Push(UndoSnapshot snapshot);
  // Takes the newest snapshot off; false when there is none.
  bool PopNewest(UndoSnapshot& out);
  void Clear() { snapshots_.clear(); }
  int GetCount() const { return static_cast<int>(snapshots_.size()); }
  bool IsEmpty() const { return snapshots_.empty(); }
  const UndoSnapshot& Newest() const { return snapshots_.back(); }
  const UndoSnapshot& Oldest() const { return snapshots_.front(); }

 private:
  std::deque<UndoSnapshot> snapshots_;
};
