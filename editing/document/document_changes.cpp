// Change detection without writing the document on every load: a modification counter, and the
// snapshots a comparison needs written only when a change is about to make them impossible.
#include "editing/document/document.h"
#include "foundation/internal_error.h"
#include "layout/tree/writer_flags.h"

void DOCUMENT::WritePendingSnapshots(bool content, bool undo) {
  content = content && contentSnapshotPending_;
  undo = undo && undoBaselinePending_;
  if (!content && !undo) return;
  const CString& now = SnapshotMarkup();
  if (undo) {
    undoBaseline = now;
    undoBaselinePending_ = false;
  }
  if (content) {
    contentSnapshot_ = now;
    contentSnapshotPending_ = false;
  }
}

void DOCUMENT::NoteReplacement(BOOL newContent) {
  // The content snapshot of the page replaced is still needed, unless new content starts over.
  if (!newContent) WritePendingSnapshots(true, false);
  ++modificationCount_;
  undoBaseline.Empty();
  undoBaselinePending_ = true;
  ForgetUndoBaseline();
  if (newContent) {
    redoStack.Clear();
    contentSnapshot_.Empty();
    contentSnapshotPending_ = true;
    contentSnapshotCount_ = modificationCount_;
  }
}

void DOCUMENT::WillModify() {
  // A change that may end the step (another element, or an action of its own) comes after
  // the step's last state, which is written now.
  if (undoBaselineFollows_ && (undoOwnStep_ || CaretUndoKey() != undoBaselineKey))
    WriteFollowingBaseline();
  WritePendingSnapshots(true, true);
  ++modificationCount_;
}

void DOCUMENT::WriteSnapshotsWhileIdle() {
  Guarded("DOCUMENT::WriteSnapshotsWhileIdle", [&] {
    WritePendingSnapshots(true, true);
    // The baseline's caret and view are those of the last step offered: only the document as
    // it stood then may be written for it.
    if (GetModificationCount() == undoBaselineCount_) WriteFollowingBaseline();
  }, ReportException);
}

const CString& DOCUMENT::SnapshotMarkup() {
  if (!SnapshotIsCurrent()) {
    GenerateXHTML(snapshotMarkup_, writer_flags::kSnapshot, FALSE);  // no clean-up passes
    snapshotCount_ = modificationCount_;
    snapshotWritten_ = true;
  }
  return snapshotMarkup_;
}

const CString& DOCUMENT::GetContentSnapshot() {
  WritePendingSnapshots(true, false);
  return contentSnapshot_;
}

const CString& DOCUMENT::GetUndoBaseline() {
  WritePendingSnapshots(false, true);
  WriteFollowingBaseline();
  return undoBaseline;
}

bool DOCUMENT::SnapshotIsCurrent() const {
  return snapshotWritten_ && snapshotCount_ == modificationCount_;
}

bool DOCUMENT::DiffersFromContentSnapshot() {
  if (modificationCount_ == contentSnapshotCount_) return false;
  if (modificationCount_ != comparedAt_) {
    const CString& snapshot = GetContentSnapshot();
    differed_ = SnapshotMarkup() != snapshot;
    comparedAt_ = modificationCount_;
  }
  return differed_;
}
