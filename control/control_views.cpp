// The views the control shows in turn: the WYSIWYG editing window and the markup source view
// (a Scintilla window). The preview and screen-reader views arrive with their own issue.
#include <vector>

#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"
#include "platform/browser/web_browser.h"
#include "platform/controls/scintilla.h"

LRESULT CTarvoXEditorCtrl::SourceCall(UINT message, WPARAM wp, LPARAM lp) {
  if (sourceFunction && sourcePointer) return sourceFunction(sourcePointer, message, wp, lp);
  return sourceViewWindow ? ::SendMessage(sourceViewWindow, message, wp, lp) : 0;
}

void CTarvoXEditorCtrl::CreateSourceView(const CREATESTRUCT& cs, const RECT& child) {
  Scintilla_RegisterClasses(nullptr);
  Scintilla_LinkLexers();
  const int top = toolbarHeight > 0 ? toolbarHeight + 2 : 1;
  sourceViewWindow = CreateWindowEx(WS_EX_CLIENTEDGE, SCINTILLA_CLASS, "TarvoXEditor",
                                    WS_CHILD | WS_VISIBLE, toolbarLeft, top,
                                    child.right - toolbarLeft, child.bottom - top, m_hWnd,
                                    kSourceViewId, cs.lpCreateParams);
  if (!sourceViewWindow) return;
  ::ShowWindow(sourceViewWindow, SW_HIDE);
  sourceFunction =
      reinterpret_cast<SciFnDirect>(::SendMessage(sourceViewWindow, SCI_GETDIRECTFUNCTION, 0, 0));
  sourcePointer = ::SendMessage(sourceViewWindow, SCI_GETDIRECTPOINTER, 0, 0);
  SourceCall(SCI_SETLEXER, SCLEX_XML);
  SourceCall(SCI_SETMARGINWIDTHN, 1, (Options & kOptionNoLineNumbers) ? 0 : 30);
  SourceCall(SCI_SETMARGINTYPEN, 1, SC_MARGIN_NUMBER);
  SourceCall(SCI_USEPOPUP, 0);
  // The fonts of the language's character set arrive with the source view's own issue.
  SetSourceText(Value);
  if (Options & kOptionWordWrap) wordWrap = TRUE;
  SourceCall(SCI_SETWRAPMODE, wordWrap ? SC_WRAP_WORD : SC_WRAP_NONE);
}

CString CTarvoXEditorCtrl::GetSourceText() {
  if (!sourceViewWindow) return CString();
  const LRESULT length = SourceCall(SCI_GETLENGTH);
  std::vector<char> buffer(static_cast<size_t>(length) + 1, 0);
  SourceCall(SCI_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  return CString(std::string(buffer.data(), static_cast<size_t>(length)));
}

void CTarvoXEditorCtrl::SetSourceText(const CString& text) {
  if (sourceViewWindow) SourceCall(SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(text.GetString()));
}

void CTarvoXEditorCtrl::ShowSourceView() {
  if (IsLiveEditor()) editor_->ShowWindow(SW_HIDE);
  if (browser_ && browser_->GetSafeHwnd()) browser_->SetVisible(FALSE);
  if (sourceViewWindow) ::ShowWindow(sourceViewWindow, SW_SHOW);
  viewMode = kSource;
}

void CTarvoXEditorCtrl::ShowWysiwygView() {
  if (sourceViewWindow) ::ShowWindow(sourceViewWindow, SW_HIDE);
  if (browser_ && browser_->GetSafeHwnd()) browser_->SetVisible(FALSE);
  if (IsLiveEditor()) {
    editor_->ShowWindow(SW_SHOW);
    editor_->RefreshLayout();
  }
  // The buttons the other views turned off serve the document again, with their own states.
  EnableToolbarButtons(TRUE);
  viewMode = kWysiwyg;
}

void CTarvoXEditorCtrl::FallBackToSourceView(const CString& asGiven) {
  // What Discard goes back to: the document as it stood.
  if (IsLiveEditor()) editor_->GetDocumentMarkup(sourceEntryMarkup_, 1);
  Value = asGiven;
  SetSourceText(asGiven);
  SourceCall(SCI_EMPTYUNDOBUFFER);
  ShowSourceView();
  // Only the view buttons serve until the text loads (the others keep their states for then);
  // the view was not asked for, so no ModeChange is told.
  SetModeButtons(kKindSource);
  EnableToolbarButtons(FALSE);
}

void CTarvoXEditorCtrl::SwitchView(ViewMode mode) {
  if (mode == viewMode || !IsLiveEditor()) return;
  static constexpr const char* kModeNames[] = {"wysiwyg", "source", "preview", "screen-reader"};
  const ViewMode from = viewMode;
  if (mode == kSource) {
    editor_->GetDocumentMarkup(sourceEntryMarkup_, 1);
    SetSourceText(sourceEntryMarkup_);
    SourceCall(SCI_EMPTYUNDOBUFFER);
    ShowSourceView();
  } else if (mode == kWysiwyg) {
    if (viewMode == kSource && ApplySourceToDocument() == 1) return;
    ShowWysiwygView();
  }
  // The preview and the screen-reader view are built with their own issue.
  if (viewMode == from) return;
  SetModeButtons(-1);
  RefreshToolbarState();
  FireModeChange(kModeNames[from], kModeNames[viewMode]);
}

BOOL CTarvoXEditorCtrl::OnCommand(WPARAM wp, LPARAM lp) {
  switch (LOWORD(wp)) {
    case kViewSource:
      SwitchView(kSource);
      return TRUE;
    case kViewWysiwyg:
      SwitchView(kWysiwyg);
      return TRUE;
    case kViewPreview:
    case kViewScreenReader:
      return TRUE;
  }
  return COleControl::OnCommand(wp, lp);
}
