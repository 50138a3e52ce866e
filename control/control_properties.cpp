#include "control/tarvo_xeditor_ctrl.h"

#include "foundation/services/process_values.h"

bool CTarvoXEditorCtrl::IsRightToLeft() const {
  CString dir = Dir;
  dir.Trim();
  return dir.CompareNoCase("rtl") == 0;
}

void CTarvoXEditorCtrl::SetDebugText(const CString& text) {
  CString value = text;
  value.Trim();
  if (value.IsEmpty()) return;
  ProcessValues::debug = value.CompareNoCase("yes") == 0 || value.CompareNoCase("true") == 0;
}

void CTarvoXEditorCtrl::SetCustomInlineElements(const CString& text) {
  customInline_ = text;
  customInlineList_ = NormalizeElementList(text);
}

void CTarvoXEditorCtrl::SetCustomBlockElements(const CString& text) {
  customBlock_ = text;
  customBlockList_ = NormalizeElementList(text);
}

void CTarvoXEditorCtrl::SetCustomEmptyElements(const CString& text) {
  customEmpty_ = text;
  customEmptyList_ = NormalizeElementList(text);
}

void CTarvoXEditorCtrl::ReadSystemProxySettings() {
  effectiveProxy_.Empty();
  if (!EnableProxy) return;
  effectiveProxy_ = Proxy;
  effectiveProxy_.Trim();
}
