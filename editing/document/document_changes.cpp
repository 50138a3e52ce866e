// Change detection without writing the document on every load: a modification counter, and the
// snapshots a comparison needs written only when a change is about to make them impossible.
#include "editing/document/document.h"
#include "layout/tree/writer_flags.h"

void DOCUMENT::WritePendingSnapshots(bool content, bool undo) {
  content = content && contentSnapshotPending_;
  undo = undo && undoBaselinePending_;
  if (!content && !undo) return;
  CString now;
  GenerateXHTML(now, writer_flags::kSnapshot, TRUE);
  if (undo) {
    undoBaseline = now;
    undoBaselinePending_ = false;
  }
  if (content) {
    contentSnapshot_ = std::move(now);
    contentSnapshotPending_ = false;
  }
}

void DOCUMENT::NoteReplacement(BOOL newContent) {
  // The content snapshot of the page replaced is still needed, unless new content starts over.
  if (!newContent) WritePendingSnapshots(true, false);
  ++modificationCount_;
  undoBaseline.Empty();
  undoBaselinePending_ = true;
  if (newContent) {
    contentSnapshot_.Empty();
    contentSnapshotPending_ = true;
    contentSnapshotCount_ = modificationCount_;
  }
}

void DOCUMENT::WillModify() {
  WritePendingSnapshots(true, true);
  ++modificationCount_;
}

const CString& DOCUMENT::GetContentSnapshot() {
  WritePendingSnapshots(true, false);
  return contentSnapshot_;
}

const CString& DOCUMENT::GetUndoBaseline() {
  WritePendingSnapshots(false, true);
  return undoBaseline;
}

bool DOCUMENT::DiffersFromContentSnapshot() {
  if (modificationCount_ == contentSnapshotCount_) return false;
  if (modificationCount_ != comparedAt_) {
    const CString& snapshot = GetContentSnapshot();
    CString now;
    GenerateXHTML(now, writer_flags::kSnapshot, TRUE);
    differed_ = now != snapshot;
    comparedAt_ = modificationCount_;
  }
  return differed_;
}
