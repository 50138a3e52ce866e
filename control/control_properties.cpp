#include "control/tarvo_xeditor_ctrl.h"

#include <string_view>

#include "foundation/services/process_values.h"
#include "platform/text_encoding.h"

// Asked for every element restyled: the value is read in place.
bool CTarvoXEditorCtrl::IsRightToLeft() const {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  std::string_view dir(Dir.GetString());
  const size_t first = dir.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return false;
  dir = dir.substr(first, dir.find_last_not_of(kBlanks) + 1 - first);
  return AsciiEqualsNoCase(dir, "rtl");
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
