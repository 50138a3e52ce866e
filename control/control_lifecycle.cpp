// The control's life: what the constructor prepares before any window exists, and the
// tear-down. The window's creation is control_window.cpp's.
#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"
#include "foundation/accessible_object.h"
#include "platform/browser/web_browser.h"
#include "platform/com/co_initialize.h"
#include "platform/controls/rebar.h"
#include "platform/gdi/font_families.h"
#include "platform/text_encoding.h"

CTarvoXEditorCtrl::CTarvoXEditorCtrl() {
  // 1. Every property has its default (the members); the view is WYSIWYG, Options 0.
  // 2. The framework starts complete; the control is loading until its window exists.
  InternalSetReadyState(READYSTATE_LOADING);
  // 4. One apartment count a control, given back by the destructor.
  CoInitialize(nullptr);
  // 6-10. The working folders and the download cache, pruned.
  PrepareWorkingFolders();
  // 11. The XML parser is linked in: there is nothing to check or install.
  // 12-13. The client identification.
  WriteClientIdentification();
  // 14. The colours of "white" and "black".
  ParseColourValues();
  // 15. The temp folder's stale files go; those a live control may still use stay.
  EmptyStaleTempFiles();
  // 17.
  SetText("Quillnote XHTML Editor");
  // 18.
  LoadBuiltInXslt();
  // 19. The language's character set.
  ApplyLanguageSettings();
  // 20. The editing window object, without a window yet.
  editor_ = std::make_unique<CXHTML>();
  GiveEditorSettings();
}

CTarvoXEditorCtrl::~CTarvoXEditorCtrl() {
  created = FALSE;
  // The window goes while the object is whole, so that its handlers run.
  if (m_hWnd) DestroyWindow();
  DestroyEditor();
  browser_.reset();
  if (browserUIHandler_) browserUIHandler_->Release();
  activeBands.clear();
  bandPool.clear();
  rebar_.reset();
  CoUninitialize();
  relValues_.clear();
  revValues_.clear();
  FreeFontNames();
}

void CTarvoXEditorCtrl::DestroyEditor() {
  if (!editor_) return;
  if (editor_->GetSafeHwnd()) editor_->DestroyWindow();
  editor_.reset();
  EmptyToolbar();
}

void CTarvoXEditorCtrl::EmptyToolbar() {
  ReleaseBands();
  buttonDefinitions.clear();
}

void CTarvoXEditorCtrl::EnumFontNames() {
  constexpr size_t kNameBytes = 49;
  fontFamilies.clear();
  for (const std::string& family : GetInstalledFontFamilies())
    fontFamilies.push_back({CString(std::string(CutUtf8(family, kNameBytes))), 1});
  GiveEditorSettings();
}

void CTarvoXEditorCtrl::OnDestroy() {
  EmptyToolbar();
  // Tool tips are the toolkit's own: no message hook was installed, none is removed.
  COleControl::OnDestroy();
}
