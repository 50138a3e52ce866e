// The undo list: whole-document snapshots with the caret and the view. The baseline is the
// state the next snapshot records: the document as the last step left it. While the caret stays
// in one element the step goes on and the baseline follows the document without being written;
// it is written only before a change that may end the step (WillModify), so typing costs no
// writing of the document. Undoing puts the present on the redo list; a new step empties it.
#include <utility>

#include "editing/document/document.h"
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "layout/tree/element.h"
#include "layout/tree/element_paths.h"
#include "layout/tree/tag_codes.h"

namespace {
constexpr int kUndoButton = 22;  // the toolbar's button kind
}  // namespace

DWORD DOCUMENT::CaretUndoKey() const {
  Element* caret = IsValidElement(cursorElement);
  return caret ? caret->GetPathKey() : 0;
}

void DOCUMENT::TakeUndoCaret(POINT& point, CString& objectPath, LONG& objectOffset) const {
  point = POINT{caretPoint.x - scrollPos.x, caretPoint.y - scrollPos.y - 1};
  objectPath.Empty();
  objectOffset = 0;
  Element* caret = IsValidElement(cursorElement);
  if (caret && caret->tagCode == tag_code::kText && !caret->text.IsEmpty()) {
    if (caret->caretOffset <= 0) ++point.x;
    else if (caret->caretOffset >= caret->text.GetLength()) --point.x;
  } else if (caret && caret->IsObjectLike()) {
    StrBuf path;
    BuildElementPath(caret, path, element_path::kIndexed);
    objectPath = path.GetBuffer();
    objectOffset = caret->caretOffset;
  }
}

void DOCUMENT::TakeUndoBaselineCaret() {
  TakeUndoCaret(undoBaselineCaret, undoBaselineObject, undoBaselineObjectOffset);
}

UndoSnapshot DOCUMENT::SnapshotOfNow() {
  UndoSnapshot snapshot;
  snapshot.markup = SnapshotMarkup();
  TakeUndoCaret(snapshot.caret, snapshot.objectPath, snapshot.objectOffset);
  snapshot.scroll = scrollPos;
  return snapshot;
}

void DOCUMENT::ForgetUndoBaseline() {
  undoBaselineKey = 0;
  undoBaselineFollows_ = false;
  undoBaselineCount_ = GetModificationCount();
}

void DOCUMENT::WriteFollowingBaseline() {
  if (!undoBaselineFollows_) return;
  // Before the change: the document as the step left it.
  undoBaseline = SnapshotMarkup();
  undoBaselineFollows_ = false;
}

BOOL DOCUMENT::SaveUndo(BOOL force) {
  if (!root) return FALSE;
  return Guarded("DOCUMENT::SaveUndo", FALSE, [&]() -> BOOL {
    undoOwnStep_ = false;
    const DWORD key = CaretUndoKey();
    if (!force && key == undoBaselineKey) {
      FollowFromHere(key);  // the step goes on
      return FALSE;
    }
    // Nothing changed since the baseline: no step.
    if (!force && GetModificationCount() == undoBaselineCount_) return FALSE;
    // A change that began inside the step and ended elsewhere joins the step (its last state
    // was not written); a text the change gave back makes none. The text is compared only when
    // a check already wrote it: a step is never worth a writing of the document of its own.
    if (undoBaselineFollows_ || (!force && SnapshotIsCurrent() && SnapshotMarkup() == undoBaseline)) {
      FollowFromHere(key);
      return FALSE;
    }
    // The baseline's text moves onto the list: the baseline follows the document from here
    // and is written again before it is read.
    GetUndoBaseline();
    undoStack.Push(UndoSnapshot{std::move(undoBaseline), undoBaselineCaret, undoBaselineScroll,
                                undoBaselineObject, undoBaselineObjectOffset});
    undoBaseline.Empty();
    redoStack.Clear();
    FollowFromHere(key);
    EnableToolbarButton(kUndoButton, 0, TRUE, TRUE);
    return TRUE;
  }, ReportException);
}

void DOCUMENT::FollowFromHere(DWORD key) {
  // The baseline is the document as it stands now, caret and view too: written only once a
  // change ends the step (WillModify), or when it is read.
  undoBaselineFollows_ = true;
  undoBaselineKey = key;
  undoBaselineCount_ = GetModificationCount();
  TakeUndoBaselineCaret();
  undoBaselineScroll = scrollPos;
}

void DOCUMENT::RestoreSnapshot(const UndoSnapshot& snapshot) {
  LoadDocument(snapshot.markup);
  ForgetUndoBaseline();
  scrollPos = snapshot.scroll;
  // The caret where it stood: the point was kept relative to the view. It is placed by the
  // point, never by a press, so that no handle or object selection can start.
  ClearSelection();
  Element* object = snapshot.objectPath.IsEmpty()
                        ? nullptr
                        : GetElementByPath(snapshot.objectPath.GetString());
  if (object && object->IsObjectLike()) {
    cursorElement = object;
    object->caretOffset = snapshot.objectOffset;
    caretVisible = caretOn = TRUE;
  } else {
    SetCursorFromPoint(snapshot.caret.x + scrollPos.x, snapshot.caret.y + scrollPos.y, 1);
  }
  UpdateCaret();
  SetAnchorPoint(caretPoint.x, caretPoint.y);
  undoBaselineCaret = snapshot.caret;
  undoBaselineScroll = snapshot.scroll;
  undoBaselineObject = snapshot.objectPath;
  undoBaselineObjectOffset = snapshot.objectOffset;
  UpdateScrollBars();
  Refresh();
}

BOOL DOCUMENT::DoUndo() {
  if (undoStack.IsEmpty()) return FALSE;
  return Guarded("DOCUMENT::DoUndo", FALSE, [&]() -> BOOL {
    redoStack.Push(SnapshotOfNow());
    UndoSnapshot snapshot;
    undoStack.PopNewest(snapshot);
    RestoreSnapshot(snapshot);
    return undoStack.IsEmpty() ? FALSE : TRUE;
  }, ReportException);
}

BOOL DOCUMENT::DoRedo() {
  if (redoStack.IsEmpty()) return FALSE;
  return Guarded("DOCUMENT::DoRedo", FALSE, [&]() -> BOOL {
    undoStack.Push(SnapshotOfNow());
    UndoSnapshot snapshot;
    redoStack.PopNewest(snapshot);
    RestoreSnapshot(snapshot);
    EnableToolbarButton(kUndoButton, 0, TRUE, TRUE);
    return TRUE;
  }, ReportException);
}
