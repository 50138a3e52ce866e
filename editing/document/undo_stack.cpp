/*
 * Keeps a bounded list of undo snapshots, newest at the back, with negative caret and scroll
 * coordinates raised to 0.
 */
#include "editing/document/undo_stack.h"

#include <algorithm>
#include <utility>

void UndoStack::Push(UndoSnapshot snapshot) {
  snapshot.caret.x = std::max<LONG>(snapshot.caret.x, 0);
  snapshot.caret.y = std::max<LONG>(snapshot.caret.y, 0);
  snapshot.scroll.x = std::max<LONG>(snapshot.scroll.x, 0);
  snapshot.scroll.y = std::max<LONG>(snapshot.scroll.y, 0);
  snapshots_.push_back(std::move(snapshot));
  // A 50th snapshot is added first, then the oldest goes, leaving 49.
  if (GetCount() > kMaxSnapshots) snapshots_.pop_front();
}

bool UndoStack::PopNewest(UndoSnapshot& out) {
  if (snapshots_.empty()) return false;
  out = std::move(snapshots_.back());
  snapshots_.pop_back();
  return true;
}
