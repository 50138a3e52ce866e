// Value in and out of the document: the text the host gives and takes, the document the user
// edits and the source view's text.
#include "control/markup_checks.h"
#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"
#include "platform/dialogs/message_box.h"

CString CTarvoXEditorCtrl::GetValue() {
  if (expandedEditor) return expandedEditor->GetValue();
  if (IsLiveEditor()) UpdateValueFromDocument();
  return Value;
}

void CTarvoXEditorCtrl::SetValue(const char* text) {
  if (expandedEditor) {
    expandedEditor->SetValue(text);
    return;
  }
  LoadValueIntoDocument(text ? text : "");
  BoundPropertyChanged(1);
  SetModifiedFlag();
}

void CTarvoXEditorCtrl::SetData(const char* text) {
  LoadValueIntoDocument(text ? text : "");
  BoundPropertyChanged(44);
  SetModifiedFlag();
}

void CTarvoXEditorCtrl::GetValueText(CString& out) {
  UpdateValueFromDocument();
  out = Value;
}

int CTarvoXEditorCtrl::UpdateValueFromDocument() { return 1; }

void CTarvoXEditorCtrl::LoadValueIntoDocument(const CString& text) { Value = text; }

int CTarvoXEditorCtrl::ApplySourceToDocument() { return 0; }

BOOL CTarvoXEditorCtrl::ValidateSource(const CString& text, BOOL show) {
  const SourceCheck check = CheckSourceText(text);
  if (check.wellFormed) {
    if (show) MessageBox(m_hWnd, "Document is valid.", "Validate", MB_OK);
    return TRUE;
  }
  if (show) MessageBox(m_hWnd, check.Report(), "Validation failed", MB_OK);
  if (sourceViewWindow) {
    SourceCall(SCI_GOTOLINE, static_cast<WPARAM>(check.line - 1));
    const LRESULT start = SourceCall(SCI_POSITIONFROMLINE, static_cast<WPARAM>(check.line - 1));
    const LRESULT length = SourceCall(SCI_LINELENGTH, static_cast<WPARAM>(check.line - 1));
    SourceCall(SCI_SETSEL, static_cast<WPARAM>(start), start + length);
  }
  return FALSE;
}
