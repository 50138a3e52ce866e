// Style items applied to the document: what the style buttons, ApplyStyleXML and the style
// list hand to the editing window's style commands.
#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"

bool CTarvoXEditorCtrl::ApplyStyleToDocument(const StyleItem& item, bool marked) {
  if (!IsLiveEditor() || item.elementName.IsEmpty()) return false;
  BOOL applied = FALSE, changed = FALSE, marks = FALSE;
  int listIndex = -1;
  return editor_->ApplyStyleItem(item, marked, applied, changed, marks, listIndex, 0) && changed;
}

bool CTarvoXEditorCtrl::IsCurrentUnderStyle(const CString& name, const CString& className) {
  return IsLiveEditor() && editor_->IsCurrentUnderTag(name, className);
}
