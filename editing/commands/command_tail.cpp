// The end every formatting command shares once it changed the tree, run once a command.
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "layout/tree/element.h"

CXHTML::CommandScope::CommandScope(CXHTML& window) : window_(window) {
  if (window_.commandDepth_++ == 0) {
    window_.tailPending_ = false;
    window_.tailCaret_ = false;
    // Whatever element it changes, a command is an undo step of its own.
    window_.document.BeginUndoAction(TRUE);
  }
}

CXHTML::CommandScope::~CommandScope() {
  if (--window_.commandDepth_ > 0 || !window_.tailPending_) return;
  window_.tailPending_ = false;
  Guarded("XHTML::CommandTail", [&] { window_.RunTailNow(window_.tailCaret_); },
          ReportException);
}

void CXHTML::CommandTail(BOOL caret) {
  if (commandDepth_ == 0) {
    RunTailNow(caret);
    return;
  }
  tailPending_ = true;
  tailCaret_ = tailCaret_ || caret;
}

void CXHTML::RunTailNow(BOOL caret) {
  document.Reformat(0, nullptr);
  if (caret) document.UpdateCaret();
  document.Refresh();
  NotifyContentChange(TRUE);
  if (document.CaretInTree()) DisplayStyleButton(nullptr);
}

void CXHTML::RepairTree() {
  if (!document.root) return;
  document.root->NormalizeChildren();
  document.root->AppendEmptyTextIfNeeded();
}
