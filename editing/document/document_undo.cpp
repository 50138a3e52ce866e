// The undo list: whole-document snapshots with the caret and the view, the baseline being the
// state since the last snapshot (or the load).
#include "editing/document/document.h"
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "layout/tree/element.h"
#include "layout/tree/element_paths.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/writer_flags.h"

namespace {
constexpr int kUndoButton = 22;  // the toolbar's button kind
}  // namespace

void DOCUMENT::TakeUndoBaselineCaret() {
  POINT p{caretPoint.x - scrollPos.x, caretPoint.y - scrollPos.y - 1};
  undoBaselineObject.Empty();
  undoBaselineObjectOffset = 0;
  Element* caret = IsValidElement(cursorElement);
  if (caret && caret->tagCode == tag_code::kText && !caret->text.IsEmpty()) {
    if (caret->caretOffset <= 0) ++p.x;
    else if (caret->caretOffset >= caret->text.GetLength()) --p.x;
  } else if (caret && caret->IsObjectLike()) {
    StrBuf path;
    BuildElementPath(caret, path, element_path::kIndexed);
    undoBaselineObject = path.GetBuffer();
    undoBaselineObjectOffset = caret->caretOffset;
  }
  undoBaselineCaret = p;
}

BOOL DOCUMENT::SaveUndo(BOOL force) {
  if (!root) return FALSE;
  return Guarded("DOCUMENT::SaveUndo", FALSE, [&]() -> BOOL {
    Element* caret = IsValidElement(cursorElement);
    const DWORD key = caret ? caret->GetPathKey() : 0;
    CString now;
    if (!force) {
      // Typing in one element makes one step: nothing while the caret stays in it.
      if (key == undoBaselineKey) return FALSE;
      GenerateXHTML(now, writer_flags::kSnapshot, TRUE);
      if (now == GetUndoBaseline()) return FALSE;
    } else {
      GenerateXHTML(now, writer_flags::kSnapshot, TRUE);
    }
    undoStack.Push(UndoSnapshot{GetUndoBaseline(), undoBaselineCaret, undoBaselineScroll,
                                undoBaselineObject, undoBaselineObjectOffset});
    undoBaselineKey = key;
    TakeUndoBaselineCaret();
    undoBaselineScroll = scrollPos;
    undoBaseline = now;
    EnableToolbarButton(kUndoButton, 0, TRUE, TRUE);
    return TRUE;
  }, ReportException);
}

BOOL DOCUMENT::DoUndo() {
  UndoSnapshot snapshot;
  if (!undoStack.PopNewest(snapshot)) return FALSE;
  return Guarded("DOCUMENT::DoUndo", FALSE, [&]() -> BOOL {
    LoadDocument(snapshot.markup);
    scrollPos = snapshot.scroll;
    // The caret where it stood: the point was kept relative to the view.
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
    undoBaselineObject = snapshot.objectPath;
    undoBaselineObjectOffset = snapshot.objectOffset;
    Refresh();
    if (!undoStack.IsEmpty()) return TRUE;
    undoBaselineKey = 0;
    SaveUndo(FALSE);
    return FALSE;
  }, ReportException);
}
