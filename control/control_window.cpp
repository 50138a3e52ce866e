// The control window: the children it makes, the editing window's copies of the settings, the
// views. The editing window becomes a real window with its own issue; until then the control
// makes only its own window.
#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"
#include "foundation/url_helpers.h"

bool CTarvoXEditorCtrl::IsLiveEditor() const { return false; }

void CTarvoXEditorCtrl::GiveEditorSettings() {
  if (!editor_) return;
  editor_->control = this;
  editor_->options = &Options;
  editor_->localization = &localization;
}

int CTarvoXEditorCtrl::OnCreate(LPCREATESTRUCT cs) {
  const int answer = COleControl::OnCreate(cs);
  if (answer == -1) return -1;
  if (!AmbientUserMode()) {
    designMode = TRUE;
    editor_.reset();
    return answer;
  }
  if (GetReadyState() != READYSTATE_COMPLETE) InternalSetReadyState(READYSTATE_COMPLETE);
  FireReadyStateChange();
  created = TRUE;
  return answer;
}

void CTarvoXEditorCtrl::OnSize(UINT type, int cx, int cy) { COleControl::OnSize(type, cx, cy); }

BOOL CTarvoXEditorCtrl::OnCommand(WPARAM wp, LPARAM lp) { return COleControl::OnCommand(wp, lp); }

void CTarvoXEditorCtrl::SwitchView(ViewMode mode) { viewMode = mode; }

CString CTarvoXEditorCtrl::GetSourceText() { return CString(); }
void CTarvoXEditorCtrl::SetSourceText(const CString&) {}
LRESULT CTarvoXEditorCtrl::SourceCall(UINT, WPARAM, LPARAM) { return 0; }
void CTarvoXEditorCtrl::ApplyStyleSheets(bool, bool) {}
void CTarvoXEditorCtrl::SetBase(const char* text) {
  Base = text ? text : "";
  Base.Trim();
  if (!Base.IsEmpty()) EnsureTrailingSlash(Base);
  SetModifiedFlag();
}
void CTarvoXEditorCtrl::SetDir(const char* text) {
  Dir = text ? text : "";
  Dir.Trim();
  SetModifiedFlag();
}
