#include "editing/commands/command_step.h"

#include "editing/window/xhtml.h"

CommandStep::CommandStep(CXHTML& window)
    : window_(window), countBefore_(window.document.GetModificationCount()) {
  // A step of its own, whichever element holds the caret.
  window_.document.BeginUndoAction(TRUE);
}

void CommandStep::Change() {
  if (!Changed()) window_.document.WillModify();
}

bool CommandStep::Changed() const {
  return window_.document.GetModificationCount() != countBefore_;
}

void CommandStep::Finish() {
  if (!Changed()) {
    window_.document.BeginUndoAction(FALSE);
    return;
  }
  DOCUMENT& d = window_.document;
  d.Reformat(0, nullptr);
  d.ValidateKeyCursor();
  // A body left empty gets a paragraph for the caret, laid out in its turn.
  if (d.ResetCursorAfterRemoval()) d.Reformat(0, nullptr);
  d.UpdateCaret();
  d.Refresh();
  d.SetAnchorPoint(d.caretPoint.x, d.caretPoint.y);
  window_.NotifyContentChange(TRUE);
}
