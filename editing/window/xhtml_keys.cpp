// The editing window's keys: typed characters, the forwarded navigation keys, the shortcuts,
// the structure keys at block edges, Tab, and undo.
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "platform/user/keyboard.h"

void CXHTML::OnChar(UINT ch, UINT repeat, UINT flags) {}

void CXHTML::OnSysKeyUp(UINT key, UINT repeat, UINT flags) {
  if (key == VK_BACK && GetKeyState(VK_MENU) < 0) OnUndo();
}

void CXHTML::DoTab(BOOL shift) {}

void CXHTML::OnUndo() {}

void CXHTML::OnRedo() {}

void CXHTML::SelectAll() {}

void CXHTML::ToggleStrong() {}

void CXHTML::ToggleEm() {}

int CXHTML::ReplaceSelectedText(const CString& text, BOOL relayout) { return 1; }

void CXHTML::InsertCommittedText(const CString& text) {}

int CXHTML::OutdentEmptyListItem(Element* li) { return 0; }
