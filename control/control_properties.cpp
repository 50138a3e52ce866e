#include "control/tarvo_xeditor_ctrl.h"

bool CTarvoXEditorCtrl::IsRightToLeft() const {
  CString dir = Dir;
  dir.Trim();
  return dir.CompareNoCase("rtl") == 0;
}

void CTarvoXEditorCtrl::SetDebugText(const CString& text) {
  CString value = text;
  value.Trim();
  if (value.IsEmpty()) return;
  debug = value.CompareNoCase("yes") == 0 || value.CompareNoCase("true") == 0;
}

CString CTarvoXEditorCtrl::NormalizeElementList(const CString& text) {
  std::string list;
  for (char c : text.str()) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f') list += c;
  }
  if (list.empty()) return CString();
  if (list.front() != ',') list.insert(list.begin(), ',');
  if (list.back() != ',') list += ',';
  return CString(std::move(list));
}

bool CTarvoXEditorCtrl::IsListedElement(const CString& normalizedList, const CString& name) {
  if (name.IsEmpty() || normalizedList.IsEmpty()) return false;
  return normalizedList.Find("," + name + ",") >= 0;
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
