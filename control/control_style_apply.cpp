// Style items applied to the document: what the style buttons, ApplyStyleXML and the style
// list hand to the editing window's style commands.
#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"

bool CTarvoXEditorCtrl::ApplyStyleToDocument(const StyleItem& item, bool marked) {
  if (!IsLiveEditor() || item.elementName.IsEmpty()) return false;
  // The editing window's style commands are not in this build: nothing changes.
  return false;
}

bool CTarvoXEditorCtrl::IsCurrentUnderStyle(const CString& name, const CString& className) {
  return false;
}
